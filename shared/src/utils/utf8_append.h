#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// Appends `code` to `out` as UTF-8; a code point UTF-8 cannot carry (NUL, a surrogate, past U+10FFFF) becomes
// U+FFFD, so a character reference read from a file never yields invalid text.
void appendUtf8(std::string& out, unsigned long code);

// `text` with every byte that is no UTF-8 made U+FFFD: text from outside as the toolkit takes it.
[[nodiscard]] std::string validUtf8(std::string_view text);

}  // namespace tessarel
