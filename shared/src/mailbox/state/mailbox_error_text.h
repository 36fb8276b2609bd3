#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tessarel {

// The reason the backend gave for a failure: for an ApiError (of any kind) whose details are a JSON object, its
// "error", or its "message" when "error" is absent or null, when that is a text that is not blank (returned as it
// stands). Anything else (another error, other details, a number under "error", a blank text) gives none. Reports
// nothing and never throws.
[[nodiscard]] std::optional<std::string> mailboxErrorReason(const std::exception_ptr& error);

// The text to show for a failure: the backend's reason, else an ApiError's own message when it is not blank, else
// `fallback`.
[[nodiscard]] std::string mailboxErrorMessage(const std::exception_ptr& error, const std::string& fallback);

}  // namespace tessarel
