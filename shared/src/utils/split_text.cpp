/*
 * Cuts a text into views at a separator and joins owned strings into one; a text with n separators
 * gives n + 1 pieces.
 */
#include "shared/src/utils/split_text.h"

namespace tessarel {

std::vector<std::string_view> splitText(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    // After a trailing separator this equals the text's size, which substr still accepts, so "a."
    // ends with an empty piece.
    start = at + 1;
  }
}

std::string joinText(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    if (index > 0) text += separator;
    text += pieces[index];
  }
  return text;
}

}  // namespace tessarel
