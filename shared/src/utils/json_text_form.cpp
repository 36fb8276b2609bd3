/*
 * Strings bypass dump(), which would quote and escape them; reals go through formatDouble instead.
 */
#include "shared/src/utils/json_text_form.h"

#include "shared/src/utils/number_text.h"

namespace tessarel {

std::string jsonTextForm(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) return formatDouble(value.get<double>());
  return value.dump();
}

}  // namespace tessarel
