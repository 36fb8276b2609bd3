/*
 * Checks that a code is found only on a failure that is an ApiError, or a subclass of it, carrying
 * exactly that code.
 */
#include "shared/src/errors/api_error_code.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

#include "shared/src/errors/api_error.h"

namespace tessarel {
namespace {

TEST(ApiErrorCodeTest, OnlyAnApiErrorWithThatCodeHasIt) {
  struct Case {
    const char* what;
    std::exception_ptr failure;
    bool notFound;
    bool gone;
  };
  // The runtime_error has "HTTP_404" as its text and still does not count, so the text is not
  // searched. A null exception_ptr is allowed and gives false.
  const Case cases[] = {
      {"a 404", std::make_exception_ptr(ApiError("missing", "HTTP_404")), true, false},
      {"a 410 of a subclass", std::make_exception_ptr(AuthorizationError("reset", "HTTP_410")), false, true},
      {"an ApiError without a code", std::make_exception_ptr(ApiError("odd")), false, false},
      {"another kind", std::make_exception_ptr(std::runtime_error("HTTP_404")), false, false},
      {"no failure", nullptr, false, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(isNotFoundError(each.failure), each.notFound) << each.what;
    EXPECT_EQ(hasApiErrorCode(each.failure, "HTTP_410"), each.gone) << each.what;
  }
}

}  // namespace
}  // namespace tessarel
