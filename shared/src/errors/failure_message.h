#pragma once

#include <exception>
#include <string>

namespace tessarel {

// What a failure tells the user: an ApiError's own message (without its type name or code), any other failure's
// text. Never throws.
[[nodiscard]] std::string apiMessageOrText(const std::exception_ptr& failure) noexcept;

}  // namespace tessarel
