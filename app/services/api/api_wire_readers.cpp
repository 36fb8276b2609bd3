/*
 * Reads dates out of JSON objects, either strictly or with bad text treated as none.
 */
#include "app/services/api/api_wire_readers.h"

namespace tessarel {

DateTime requireStrictDate(const Json& object, std::string_view key) {
  const std::string text = requireString(object, key);
  try {
    return DateTime::parse(text);
  } catch (const DateFormatError&) {
    // Thrown anew because the parser sees only the text and cannot name the key.
    throw DateFormatError(text, std::string(key));
  }
}

std::optional<DateTime> readStrictDate(const Json& object, std::string_view key) {
  if (!findValue(object, key)) return std::nullopt;
  return requireStrictDate(object, key);
}

std::optional<DateTime> readLenientDate(const Json& object, std::string_view key) {
  // Read outside the try, so a wrong type still reaches the caller.
  const std::optional<std::string> text = readString(object, key);
  if (!text) return std::nullopt;
  try {
    return DateTime::parse(*text);
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace tessarel
