/*
 * Holds the text rules the records share, in two families. The ASCII functions work byte by byte
 * and leave other bytes alone; the Unicode ones go through GLib and fall back to the ASCII ones
 * when the bytes are not valid UTF-8. The character functions all step through text with
 * characterAt, so their counts and byte positions agree even on malformed input.
 */
#include "shared/src/models/model_text.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace tessarel {

namespace {

// GLib allocates the converted text, so it has to be released with g_free rather than delete.
struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};

bool isValidUtf8(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) != 0;
}

// `convert` of valid UTF-8, else `fallback` of the bytes.
template <class Convert, class Fallback>
std::string converted(std::string_view text, Convert convert, Fallback fallback) {
  // GLib's case functions expect valid UTF-8, so the check has to come before the call.
  if (!isValidUtf8(text)) return fallback(text);
  const std::unique_ptr<gchar, GFreeDeleter> result(convert(text.data(), static_cast<gssize>(text.size())));
  return result ? std::string(result.get()) : fallback(text);
}

}  // namespace

bool isBlankText(const std::optional<std::string>& text) { return !text || trimText(*text).empty(); }

std::string upperText(std::string_view text) {
  std::string upper(text);
  // Bytes of multi-byte characters lie outside a to z, so UTF-8 sequences pass through unbroken,
  // whatever the locale.
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string wireValueWords(std::string_view text) {
  const auto isJoin = [](char c) { return c == '_' || c == '.' || c == '-'; };
  const auto isWord = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  // Beyond refusing such texts, this check makes text[i + 1] below valid: the last character is a
  // letter or digit, so a join always has one after it.
  if (text.empty() || !isWord(text.front()) || !isWord(text.back())) return std::string(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isWord(text[i])) continue;
    // A blank or other sign, or two joins in a row as in "A__B", marks the text as no wire value,
    // and it is returned unchanged.
    if (!isJoin(text[i]) || isJoin(text[i + 1])) return std::string(text);
  }
  std::string words = lowerText(text);
  for (char& c : words) {
    if (isJoin(c)) c = ' ';
  }
  // A leading digit has no upper case and stays: "3D_MODEL" gives "3d model".
  if (words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words;
}

std::string lowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::vector<std::uint16_t> utf16Units(std::string_view text) {
  std::vector<std::uint16_t> units;
  // Enough room from the start: no sequence yields more units than it has bytes.
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    // A byte that cannot start a sequence, or one whose sequence would run past the end, becomes a
    // unit by itself, and reading goes on at the next byte.
    if (length == 0 || i + length > text.size()) {
      units.push_back(byte);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    std::uint32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // Points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which splits into
    // 0xD83D and 0xDE00.
    if (point >= 0x10000) {
      point -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(point));
    }
    i += length;
  }
  return units;
}

std::string memberText(std::string_view enumName, std::string_view memberName) {
  return std::string(enumName) + "." + std::string(memberName);
}

// `at` must be below the text's size, as a byte is read there in either case. The length is at
// least 1, which is what makes the loops below end.
TextCharacter characterAt(std::string_view text, std::size_t at) {
  const gchar* start = text.data() + at;
  const auto available = static_cast<gssize>(text.size() - at);
  const gunichar point = g_utf8_get_char_validated(start, available);
  // GLib's answers for an invalid and for an incomplete sequence.
  if (point == static_cast<gunichar>(-1) || point == static_cast<gunichar>(-2)) {
    return {static_cast<unsigned char>(text[at]), 1};
  }
  const auto length = static_cast<std::size_t>(g_utf8_next_char(start) - start);
  return {static_cast<char32_t>(point), length};
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += characterAt(text, at).length) ++count;
  return count;
}

// Walks from the start, so the cost grows with the offset. In "Ōtaki" offset 1 gives byte 2, as
// the first letter takes two bytes.
std::size_t byteIndexOfCharacter(std::string_view text, std::size_t offset) {
  std::size_t at = 0;
  for (std::size_t count = 0; count < offset && at < text.size(); ++count) at += characterAt(text, at).length;
  return at < text.size() ? at : text.size();
}

bool isUnicodeSpace(char32_t point) { return g_unichar_isspace(static_cast<gunichar>(point)) != 0; }

std::string foldCase(std::string_view text) { return converted(text, g_utf8_casefold, lowerText); }

std::string upperCaseUnicode(std::string_view text) { return converted(text, g_utf8_strup, upperText); }

std::string lowerCaseUnicode(std::string_view text) {
  // Long transcripts are mostly ASCII, which needs no pass through GLib.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // One byte of 0x80 or more sends the whole text through GLib.
  return ascii ? lowerText(text) : converted(text, g_utf8_strdown, lowerText);
}

}  // namespace tessarel
