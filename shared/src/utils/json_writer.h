#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The encoders' two ways of writing an optional field.

// The value, or JSON null for none.
template <class T>
[[nodiscard]] Json jsonOrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Writes `key` only when the value is set.
template <class T>
void putIfSet(Json& object, std::string_view key, const std::optional<T>& value) {
  if (value) object[std::string(key)] = *value;
}

}  // namespace tessarel
