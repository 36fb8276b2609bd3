/*
 * Checks the text shown to a person for a caught failure: a leading "Exception: " is cut, and
 * everything else stays.
 */
#include "shared/src/errors/exception_text.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"

namespace tessarel {
namespace {

TEST(ExceptionTextTest, APersonReadsTheFailureWithoutThePlainExceptionPrefix) {
  struct Case {
    const char* label;
    std::exception_ptr error;
    std::string shown;
  };
  // The prefix is cut only at the very start, so "Read: Exception: x" stays whole. An API error
  // keeps its type name and code, and a thrown std::string, which is no std::exception, is read as
  // well.
  const std::vector<Case> cases = {
      {"a plain failure", std::make_exception_ptr(std::runtime_error("Exception: Upload failed")), "Upload failed"},
      {"a failure without the prefix", std::make_exception_ptr(std::runtime_error("Disk full")), "Disk full"},
      {"the prefix inside the text stays", std::make_exception_ptr(std::runtime_error("Read: Exception: x")),
       "Read: Exception: x"},
      {"an API error in its text form", std::make_exception_ptr(ServerError("Invoice is locked", 409, "LOCKED")),
       "ServerError: Invoice is locked (code: LOCKED)"},
      {"a thrown text", std::make_exception_ptr(std::string("Exception: gone")), "gone"},
  };
  for (const Case& c : cases) EXPECT_EQ(userErrorText(c.error), c.shown) << c.label;
}

}  // namespace
}  // namespace tessarel
