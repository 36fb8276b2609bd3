#pragma once

#include <exception>
#include <string>

namespace tessarel {

// How a thrown value reads in messages and telemetry.
struct ExceptionText {
  // The run-time type without namespaces, e.g. "NetworkError" or "runtime_error".
  std::string typeName;
  // The text form: what() for exceptions, the text itself for a thrown string.
  std::string text;
};

// Never throws; a null or unreadable value gives a fixed text.
[[nodiscard]] ExceptionText describeException(const std::exception_ptr& error) noexcept;

// The failure as a person reads it in a toast or an error line: its text form without the "Exception: " that the
// code's plain failures open with. Logs keep the full text form.
[[nodiscard]] std::string userErrorText(const std::exception_ptr& error) noexcept;

}  // namespace tessarel
