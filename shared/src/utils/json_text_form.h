#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The text form of any JSON value: a text as it is, numbers and booleans as written (a real always with a point or
// an exponent, formatDouble), null as "null", containers as JSON.
[[nodiscard]] std::string jsonTextForm(const Json& value);

}  // namespace tessarel
