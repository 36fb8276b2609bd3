#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessarel {

// Whether an input can be used: the blocking reasons in the order found, and remarks that do not block.
struct ValidationResult {
  [[nodiscard]] static ValidationResult invalid(std::vector<std::string> errors) {
    return ValidationResult{false, std::move(errors), {}};
  }

  bool isValid = true;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

}  // namespace tessarel
