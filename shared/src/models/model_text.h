#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

// Text rules shared by the records' readers: blanks are ASCII white space, letter case is ASCII case.

// True for none and for a text that is empty once trimmed.
[[nodiscard]] bool isBlankText(const std::optional<std::string>& text);

[[nodiscard]] std::string upperText(std::string_view text);
[[nodiscard]] std::string lowerText(std::string_view text);

// A wire value that has no label of its own, in plain words: a text of letters and digits joined by "_", "." or "-"
// (no blank) reads with blanks for the joins, its first letter upper case and the rest lower case, so
// "PENDING_APPROVAL" reads "Pending approval", "invoice.submitted" "Invoice submitted" and "OWNER" "Owner". Any other
// text ("Site Manager", "", "Waiting for parts") is written by a person and comes back as it is.
[[nodiscard]] std::string wireValueWords(std::string_view text);

// The UTF-16 code units of UTF-8 text, which the colour hashes run over; a malformed byte
// counts as one unit of its own value.
[[nodiscard]] std::vector<std::uint16_t> utf16Units(std::string_view text);

// The index of the first wire value equal to `text` in upper case; nothing else is forgiven.
template <std::size_t N>
[[nodiscard]] std::optional<std::size_t> matchUpperCase(std::string_view text,
                                                        const std::array<std::string_view, N>& wireValues) {
  const std::string upper = upperText(text);
  for (std::size_t i = 0; i < N; ++i) {
    if (wireValues[i] == upper) return i;
  }
  return std::nullopt;
}

// The diagnostic text of an enumeration member: "Role.owner".
[[nodiscard]] std::string memberText(std::string_view enumName, std::string_view memberName);

// Text that people write and read (names, brands, tags, explanations) follows Unicode instead: white space is what
// GLib's g_unichar_isspace calls space (a no-break space included), and letter case is compared folded
// (g_utf8_casefold: "GIB BOARD" and "Gib Board", "ŌTAKI" and "ōtaki", "STRASSE" and "Straße" fold alike). Text
// that is no valid UTF-8 falls back to the ASCII rules above rather than being refused.

// The code point at `at` in UTF-8 `text` and the number of bytes it takes; a byte that starts no valid sequence is
// taken as itself, one byte long.
struct TextCharacter {
  char32_t point = 0;
  std::size_t length = 1;
};
[[nodiscard]] TextCharacter characterAt(std::string_view text, std::size_t at);
// The number of characters in the sense of characterAt: what a GtkTextBuffer counts offsets in.
[[nodiscard]] std::size_t characterCount(std::string_view text);
// The byte index of the character at `offset`; the text's size at or beyond its end.
[[nodiscard]] std::size_t byteIndexOfCharacter(std::string_view text, std::size_t offset);

// Trimming such text is trimUnicodeSpace (trim_text.h), whose blanks also count U+0085 and U+FEFF.
[[nodiscard]] bool isUnicodeSpace(char32_t point);
// The case-folded form, for comparing and keying only: never shown.
[[nodiscard]] std::string foldCase(std::string_view text);
// The text in upper case.
[[nodiscard]] std::string upperCaseUnicode(std::string_view text);
// The text in lower case, for search texts that are matched by containment.
[[nodiscard]] std::string lowerCaseUnicode(std::string_view text);

}  // namespace tessarel
