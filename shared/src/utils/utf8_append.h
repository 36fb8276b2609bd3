#pragma once

#include <string>

namespace tessarel {

// Appends `code` to `out` as UTF-8; a code point UTF-8 cannot carry (NUL, a surrogate, past U+10FFFF) becomes
// U+FFFD, so a character reference read from a file never yields invalid text.
void appendUtf8(std::string& out, unsigned long code);

}  // namespace tessarel
