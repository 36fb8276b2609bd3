#pragma once

#include <stdexcept>
#include <string>

namespace tessarel::platform {

// A caller passed a value that a call refuses before anything is sent: what() reads
// `Invalid argument (NAME): MESSAGE: "VALUE"`.
class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(std::string invalidValue, std::string name, std::string message);

  [[nodiscard]] const std::string& invalidValue() const { return invalidValue_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& message() const { return message_; }

 private:
  std::string invalidValue_;
  std::string name_;
  std::string message_;
};

}  // namespace tessarel::platform
