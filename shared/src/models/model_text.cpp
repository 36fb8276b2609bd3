#include "shared/src/models/model_text.h"

namespace tessarel {

std::string_view trimText(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool isBlankText(const std::optional<std::string>& text) { return !text || trimText(*text).empty(); }

std::string upperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string lowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string memberText(std::string_view enumName, std::string_view memberName) {
  return std::string(enumName) + "." + std::string(memberName);
}

}  // namespace tessarel
