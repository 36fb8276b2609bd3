/*
 * Implements how two field rules read their values: one takes dates leniently, the other takes
 * text without its surrounding blanks and treats blank text as absent.
 */
#include "shared/src/models/chat/agent_field_rules.h"

#include "platform/json/format_error.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// An absent key, a value that is no string and text that cannot be parsed all give no date. When
// `required` is set, each of these throws instead, naming the key and the value received.
std::optional<DateTime> LenientDateRule::get(const Json& object, std::string_view key) const {
  const Json* value = findValue(object, key);
  std::optional<DateTime> date;
  if (value && value->is_string()) date = parseDateTimeLeniently(value->get_ref<const std::string&>());
  if (!date && required) {
    throw FormatError("Invalid " + std::string(key) + ": " + (value ? jsonTextForm(*value) : std::string("null")));
  }
  return date;
}

std::optional<std::string> TrimmedTextRule::get(const Json& object, std::string_view key) const {
  const std::optional<std::string> text = readString(object, key);
  if (!text) return std::nullopt;
  // `trimmed` is a view, so the result is copied into a new string before `text` goes away. For
  // example, "  hi " gives "hi" and "   " gives none.
  const std::string_view trimmed = trimText(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace tessarel
