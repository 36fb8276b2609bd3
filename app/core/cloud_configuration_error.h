#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace tessarel {

// A configuration the cloud clients cannot work with: a text that is not JSON, a missing section or provider, or a
// second configuration of one library instance. The suggestion tells the developer how to fix it.
class CloudConfigurationError : public std::runtime_error {
 public:
  explicit CloudConfigurationError(const std::string& message, std::string recoverySuggestion = {})
      : std::runtime_error(message), recoverySuggestion_(std::move(recoverySuggestion)) {}

  [[nodiscard]] const std::string& recoverySuggestion() const { return recoverySuggestion_; }

 private:
  std::string recoverySuggestion_;
};

// An identity or storage call on clients that are not configured (yet, or because configuration failed).
class CloudNotConfiguredError : public std::runtime_error {
 public:
  CloudNotConfiguredError() : std::runtime_error("The identity and storage clients are not configured.") {}
};

}  // namespace tessarel
