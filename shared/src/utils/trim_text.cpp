/*
 * Strips white space at two levels. The ASCII functions look at single bytes, while the Unicode
 * one peels off a whole encoded character at a time, since most of its spaces take two or three
 * bytes. Trimming returns a view into the caller's text; only collapsing builds a new string.
 */
#include "shared/src/utils/trim_text.h"

#include <algorithm>
#include <array>

namespace tessarel {
namespace {

// The UTF-8 forms of the Unicode white space.
constexpr std::array<std::string_view, 26> kUnicodeSpaces = {
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80", "\xEF\xBB\xBF"};

// Gives the byte length of the one space character at the front, 0 for none. No table entry begins
// or ends with another, so the order of the table does not matter.
std::size_t leadingSpace(std::string_view text) {
  const auto* found = std::find_if(kUnicodeSpaces.begin(), kUnicodeSpaces.end(),
                                   [text](std::string_view space) { return text.starts_with(space); });
  return found == kUnicodeSpaces.end() ? 0 : found->size();
}

std::size_t trailingSpace(std::string_view text) {
  const auto* found = std::find_if(kUnicodeSpaces.begin(), kUnicodeSpaces.end(),
                                   [text](std::string_view space) { return text.ends_with(space); });
  return found == kUnicodeSpaces.end() ? 0 : found->size();
}

}  // namespace

std::string_view trimText(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  // Blank or empty text must leave here, as substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string collapseWhiteSpace(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  std::string collapsed;
  bool space = false;
  for (const char c : trimText(text)) {
    if (kBlanks.find(c) != std::string_view::npos) {
      // The space is only remembered and gets written before the next visible character, so "a \t
      // b" gives "a b".
      space = true;
      continue;
    }
    if (space) collapsed += ' ';
    space = false;
    collapsed += c;
  }
  return collapsed;
}

// Each pass drops one space character, and a length of 0 ends the loop, which also covers text
// that has become empty.
std::string_view trimUnicodeSpace(std::string_view text) {
  while (const std::size_t length = leadingSpace(text)) text.remove_prefix(length);
  while (const std::size_t length = trailingSpace(text)) text.remove_suffix(length);
  return text;
}

}  // namespace tessarel
