/*
 * Composes the text of a refused-argument exception from the three strings that the object then
 * keeps.
 */
#include "platform/http/argument_error.h"

namespace tessarel::platform {
namespace {

std::string describe(const std::string& invalidValue, const std::string& name, const std::string& message) {
  std::string text = "Invalid argument (";
  text.append(name).append("): ").append(message).append(": \"").append(invalidValue).append("\"");
  return text;
}

}  // namespace

// The base is initialised before the members, so describe() reads the parameters before they are
// moved from.
ArgumentError::ArgumentError(std::string invalidValue, std::string name, std::string message)
    : std::invalid_argument(describe(invalidValue, name, message)),
      invalidValue_(std::move(invalidValue)),
      name_(std::move(name)),
      message_(std::move(message)) {}

}  // namespace tessarel::platform
