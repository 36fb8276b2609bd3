#pragma once

#include <exception>
#include <string>

namespace tessarel {

// A call needed a signed-in user and there was none, or the user changed while it ran. An expected condition, not
// an ApiError: the provider-failure logger skips it.
class AuthRequiredException : public std::exception {
 public:
  explicit AuthRequiredException(std::string message)
      : message_(std::move(message)), text_("AuthRequiredException: " + message_) {}

  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] const std::string& toString() const { return text_; }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string message_;
  std::string text_;
};

}  // namespace tessarel
