/*
 * Percent-encodes text for paths, queries and forms. The public functions share one byte-wise
 * encoder and differ in which characters they leave alone and in how a space comes out; the ones
 * for a single path segment first refuse values that would change the folder meant. The form and
 * query builders join pairs encoded this way.
 */
#include "platform/http/url_encoding.h"

#include <string>

#include "platform/http/argument_error.h"

namespace tessarel::platform {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

constexpr std::string_view kMarks = "!*'()";

// The characters of `keep` stay as they are.
std::string percentEncode(std::string_view value, bool spaceAsPlus, std::string_view keep = {}) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    // Unsigned, because a negative char shifted right would index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte) || keep.find(c) != std::string_view::npos) {
      encoded += c;
    } else if (spaceAsPlus && byte == ' ') {
      encoded += '+';
    } else {
      // The high half first, then the low: a UTF-8 "é" (0xC3 0xA9) becomes "%C3%A9".
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

void refuseDotSegment(std::string_view value) {
  // Unescaped in the path, a peer reads these as the same folder, its parent or an empty segment, and so a DELETE
  // meant for one file would reach the collection.
  if (value.empty() || value == "." || value == "..") {
    throw ArgumentError(std::string(value), "segment", "must not be empty, \".\" or \"..\"");
  }
}

}  // namespace

std::string encodePathSegment(std::string_view value) {
  refuseDotSegment(value);
  return percentEncode(value, false);
}

std::string encodeUriComponent(std::string_view value) { return percentEncode(value, false); }

std::string encodeUriComponentKeepingMarks(std::string_view value) { return percentEncode(value, false, kMarks); }

std::string encodePathSegmentKeepingMarks(std::string_view value) {
  refuseDotSegment(value);
  return percentEncode(value, false, kMarks);
}

std::string encodePath(std::string_view value) { return percentEncode(value, false, "/"); }

std::string encodeQueryValue(std::string_view value) { return percentEncode(value, true); }

std::string encodeQueryValue(std::string_view value, std::string_view keep) {
  // A query may hold these unescaped; "&", "=", "+", "#" and "%" are never kept.
  std::string kept;
  for (const char c : keep) {
    // With a `keep` of ":,&" only ":" and "," get through, so a kept character cannot end the
    // value or pass for an escape or a space.
    if (std::string_view("&=+#%").find(c) == std::string_view::npos) kept += c;
  }
  return percentEncode(value, true, kept);
}

std::string formEncode(const FormFields& fields) {
  std::string encoded;
  for (const auto& [name, value] : fields) {
    // Every encoded pair holds at least "=", so this is empty only before the first field.
    if (!encoded.empty()) encoded += '&';
    // A space becomes "%20" here, while queryString() writes "+".
    encoded += encodeUriComponent(name) + "=" + encodeUriComponent(value);
  }
  return encoded;
}

std::string queryString(const FormFields& fields) {
  std::string query;
  for (const auto& [name, value] : fields) {
    query += (query.empty() ? "?" : "&") + encodeQueryValue(name) + "=" + encodeQueryValue(value);
  }
  return query;
}

}  // namespace tessarel::platform
