/*
 * Turns a failed mailbox call into text for the user. Both public functions take a
 * std::exception_ptr and unpack it through apiErrorTexts, which copies the texts out of an
 * ApiError. mailboxErrorReason looks for a reason inside the details, and mailboxErrorMessage
 * falls back from there to the error's own message and then to the caller's text.
 */
#include "shared/src/mailbox/state/mailbox_error_text.h"

#include <variant>

#include "platform/json/json_reader.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// What an ApiError carries for these texts.
struct ApiErrorTexts {
  std::string message;
  std::optional<std::string> details;
};

// None for anything but an ApiError.
std::optional<ApiErrorTexts> apiErrorTexts(const std::exception_ptr& error) {
  // std::rethrow_exception has undefined behaviour on a null pointer, so "no error" must leave
  // here.
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    const std::string* details = std::get_if<std::string>(&apiError.details());
    return ApiErrorTexts{apiError.message(), details ? std::optional<std::string>(*details) : std::nullopt};
  } catch (...) {
    return std::nullopt;
  }
}

bool isBlank(const std::string& text) { return trimUnicodeSpace(text).empty(); }

}  // namespace

std::optional<std::string> mailboxErrorReason(const std::exception_ptr& error) {
  const std::optional<ApiErrorTexts> texts = apiErrorTexts(error);
  if (!texts || !texts->details || isBlank(*texts->details)) return std::nullopt;
  const std::optional<Json> body = parseJsonOrNone(*texts->details);
  if (!body || !body->is_object()) return std::nullopt;
  const Json* value = findValue(*body, "error");
  if (!value) value = findValue(*body, "message");
  // A value found under "error" settles the search even when it is unusable: {"error": 5,
  // "message": "Full"} gives none, not "Full".
  if (!value || !value->is_string()) return std::nullopt;
  std::string reason = asString(*value, "error").value_or("");
  if (isBlank(reason)) return std::nullopt;
  return reason;
}

std::string mailboxErrorMessage(const std::exception_ptr& error, const std::string& fallback) {
  if (std::optional<std::string> reason = mailboxErrorReason(error)) return *reason;
  const std::optional<ApiErrorTexts> texts = apiErrorTexts(error);
  return texts && !isBlank(texts->message) ? texts->message : fallback;
}

}  // namespace tessarel
