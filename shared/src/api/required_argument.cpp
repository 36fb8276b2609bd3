/*
 * Trims a required text and rejects it when nothing is left: " 42 " gives "42", while a blank one
 * throws.
 */
#include "shared/src/api/required_argument.h"

#include "platform/http/argument_error.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string requiredArgument(std::string_view value, const std::string& name) {
  std::string trimmed(trimText(value));
  if (trimmed.empty()) throw platform::ArgumentError(std::string(value), name, name + " is required");
  return trimmed;
}

}  // namespace tessarel
