#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The readers of the finance values. The finance records (cadix_finance_*.h) read their members through the codec
// rules over these (cadix_finance_fields.h). Each takes the value that the codec's findValue
// (platform/json/json_reader.h) finds under a key: nullptr for an absent key, a null value or a value that is no
// object.

// `text` without the blanks at either end.
[[nodiscard]] std::string financeTrimmed(std::string_view text);

// ---- Tolerant: a wrong kind falls back to the default, so a backend that sends a number as text, a blank text or
// a nested object never breaks a screen.

// The value's text form (numbers and booleans as written), trimmed; none and the empty result give the fallback.
[[nodiscard]] std::string financeText(const tessarel::Json* value, std::string_view fallback = {});
// As financeText, with none for the fallback.
[[nodiscard]] std::optional<std::string> financeTextOrNull(const tessarel::Json* value);
// A JSON integer as it is; a real rounded on its exact value, halves away from zero; anything else through its text
// form as a whole decimal with an optional sign. What does not fit 64 bits or does not parse gives the fallback.
[[nodiscard]] std::int64_t financeInt(const tessarel::Json* value, std::int64_t fallback = 0);
// As financeInt, with none where it would give its fallback.
[[nodiscard]] std::optional<std::int64_t> financeIntOrNull(const tessarel::Json* value);
// A number as a real; anything else through its text form as a finite decimal; 0 otherwise.
[[nodiscard]] double financeDouble(const tessarel::Json* value);
// A boolean, or exactly the texts "true" and "false"; anything else false.
[[nodiscard]] bool financeBool(const tessarel::Json* value);
// financeTextOrNull parsed as an ISO-8601 date or date-time (local time without a zone); none when it is no date.
[[nodiscard]] std::optional<tessarel::DateTime> financeDate(const tessarel::Json* value);
// financeTextOrNull of the member `key` of an object; none for anything else.
[[nodiscard]] std::optional<std::string> financeNestedField(const tessarel::Json* value, std::string_view key);
// The first of "name", "businessName", "displayName" of an object that reads a text; none otherwise.
[[nodiscard]] std::optional<std::string> financeNestedName(const tessarel::Json* value);
// The id of a graph edge: of an object, its "id"; of an array, the first object element with a non-blank "id";
// anything else, a bare id text included, the empty text.
[[nodiscard]] std::string financeEdgeId(const tessarel::Json* value);
// `value` itself when it is an object, else nullptr.
[[nodiscard]] const tessarel::Json* financeObjectOrNull(const tessarel::Json* value);

// ---- Strict kinds (reports, rate patterns, order pool): only the JSON kind named is taken, as it is.

// A JSON text untrimmed, else the fallback.
[[nodiscard]] std::string financeStrictText(const tessarel::Json* value, std::string_view fallback = {});
// A JSON number cut toward zero (0 outside 64 bits); anything else, numeric text included, 0.
[[nodiscard]] std::int64_t financeWholeNumber(const tessarel::Json* value);
// A JSON number as a real; anything else 0.
[[nodiscard]] double financeRealNumber(const tessarel::Json* value);

// ---- Lists.

// The object elements of an array, each read by T::fromJson, in order; anything but an array gives none.
template <class T>
[[nodiscard]] std::vector<T> financeObjects(const tessarel::Json* array) {
  std::vector<T> list;
  if (!array || !array->is_array()) return list;
  for (const tessarel::Json& element : *array) {
    if (element.is_object()) list.push_back(T::fromJson(element));
  }
  return list;
}

// As financeObjects of the member `key`, which must be an array or absent: another kind is a JsonTypeError.
template <class T>
[[nodiscard]] std::vector<T> financeObjectsUnder(const tessarel::Json& object, std::string_view key) {
  return financeObjects<T>(tessarel::readArray(object, key));
}

}  // namespace cadix
