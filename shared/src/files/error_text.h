#pragma once

#include <exception>
#include <string>

namespace tessarel {

// The text form of an error for log lines: what() of a std::exception, else "unknown error".
[[nodiscard]] std::string errorText(const std::exception_ptr& error);

}  // namespace tessarel
