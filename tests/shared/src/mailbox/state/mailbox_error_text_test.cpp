/*
 * Checks how an exception becomes the text a mailbox screen shows. One function extracts the
 * backend's own reason from the JSON details of an ApiError, and the other falls back from that
 * reason to the exception's message and then to the caller's text. A single table feeds each error
 * to both.
 */
#include "shared/src/mailbox/state/mailbox_error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"

namespace tessarel {
namespace {

std::exception_ptr apiError(std::string message, std::string details) {
  return std::make_exception_ptr(ApiError(std::move(message), "HTTP_409", std::move(details)));
}

TEST(MailboxErrorTextTest, TheBackendsReasonIsTakenOnlyFromATextUnderErrorOrMessage) {
  struct Case {
    const char* label;
    std::exception_ptr error;
    // Empty when the details hold no usable text. The shown text then comes from the exception's
    // message, or from the fallback if that is blank or the error is no ApiError.
    std::optional<std::string> reason;
    std::string shown;
  };
  // A null "error" lets "message" take its place, but the number 42 does not: the reason is then
  // missing and "Conflict" is shown. A usable text keeps its surrounding spaces.
  const std::vector<Case> cases = {
      {"a text under \"error\"", apiError("Conflict", R"({"error": " Address taken ", "message": "x"})"),
       " Address taken ", " Address taken "},
      {"a subclass counts", std::make_exception_ptr(ValidationError("Bad", "VALIDATION_ERROR", R"({"error": "No"})")),
       "No", "No"},
      {"null \"error\", then \"message\"", apiError("Conflict", R"({"error": null, "message": "Use another"})"),
       "Use another", "Use another"},
      {"a numeric \"error\" is not replaced", apiError("Conflict", R"({"error": 42, "message": "Use another"})"),
       std::nullopt, "Conflict"},
      {"a blank \"error\"", apiError("Conflict", R"({"error": "  "})"), std::nullopt, "Conflict"},
      {"details that are no JSON", apiError("Conflict", "<html>"), std::nullopt, "Conflict"},
      {"a JSON array", apiError("Conflict", R"(["error"])"), std::nullopt, "Conflict"},
      {"blank details and a blank message", apiError("  ", "   "), std::nullopt, "Please try again."},
      {"no details", std::make_exception_ptr(ApiError("Offline")), std::nullopt, "Offline"},
      {"not an ApiError", std::make_exception_ptr(std::runtime_error(R"({"error": "x"})")), std::nullopt,
       "Please try again."},
      {"nothing thrown", nullptr, std::nullopt, "Please try again."},
  };
  for (const Case& row : cases) {
    // The last row passes a null pointer, which both functions must test for, since rethrowing one
    // is undefined.
    EXPECT_EQ(mailboxErrorReason(row.error), row.reason) << row.label;
    EXPECT_EQ(mailboxErrorMessage(row.error, "Please try again."), row.shown) << row.label;
  }
}

}  // namespace
}  // namespace tessarel
