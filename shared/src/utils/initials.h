#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// The initials an avatar shows for a name, an e-mail or any other text.
struct InitialsRule {
  bool firstTwoWords = false;   // the first and second words, else the first and last
  std::string_view separators;  // characters that part words besides white space
  bool upperCase = true;        // else each initial keeps the text's case
};

// The initials of `text`: the first characters of two of its words (one for a one-word text), words parted by runs
// of white space and `rule.separators`, whole UTF-8 characters (invalid bytes read as U+FFFD). A text of separators
// only gives its first character; one that is empty or white space only gives `fallback`.
[[nodiscard]] std::string initialsOf(std::string_view text, std::string_view fallback, InitialsRule rule = {});

// The first character of `text` after leading white space, upper-cased; `fallback` for none.
[[nodiscard]] std::string initialOf(std::string_view text, std::string_view fallback = "");

}  // namespace tessarel
