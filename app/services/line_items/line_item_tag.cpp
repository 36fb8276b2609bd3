#include "app/services/line_items/line_item_tag.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// Commas and Unicode white space (a no-break space included) separate tags.
bool isSeparator(const TextCharacter& character) { return character.point == ',' || isUnicodeSpace(character.point); }

// The first place from `at` on where a character is a separator, or is none when `separator` is false.
std::size_t skipWhile(std::string_view text, std::size_t at, bool separator) {
  while (at < text.size()) {
    const TextCharacter character = characterAt(text, at);
    if (isSeparator(character) != separator) break;
    at += character.length;
  }
  return at;
}

// Which ASCII characters separate tags: the same answers as isSeparator, looked up once.
const std::array<bool, 128>& asciiSeparators() {
  static const std::array<bool, 128> table = [] {
    std::array<bool, 128> separators{};
    for (char32_t c = 0; c < 128; ++c) separators[c] = c == ',' || isUnicodeSpace(c);
    return separators;
  }();
  return table;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The next tag of ASCII text from `at` on, as [start, end); start is the text's size when none is left.
std::pair<std::size_t, std::size_t> nextAsciiTag(std::string_view text, std::size_t at) {
  const std::array<bool, 128>& separators = asciiSeparators();
  while (at < text.size() && separators[static_cast<unsigned char>(text[at])]) ++at;
  std::size_t end = at;
  while (end < text.size() && !separators[static_cast<unsigned char>(text[end])]) ++end;
  return {at, end};
}

// The next tag of any text from `at` on, as [start, end).
std::pair<std::size_t, std::size_t> nextTag(std::string_view text, std::size_t at) {
  const std::size_t start = skipWhile(text, at, true);
  return {start, skipWhile(text, start, false)};
}

}  // namespace

std::string normalizeTag(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  // Most tags are ASCII, where case folding is lowering; GLib's folding allocates and walks the text twice.
  const bool ascii = isAscii(trimmed);
  std::string normalized;
  for (char c : ascii ? lowerText(trimmed) : foldCase(trimmed)) {
    if (c == '_') c = '-';
    // Collapsing as we go gives the same as replacing "--" until none is left.
    if (c == '-' && !normalized.empty() && normalized.back() == '-') continue;
    normalized.push_back(c);
  }
  const auto first = normalized.find_first_not_of('-');
  if (first == std::string::npos) return {};
  return normalized.substr(first, normalized.find_last_not_of('-') - first + 1);
}

std::string tagLabel(std::string_view normalizedTag) {
  std::string label;
  std::size_t start = 0;
  while (start <= normalizedTag.size()) {
    const std::size_t end = std::min(normalizedTag.find('-', start), normalizedTag.size());
    const std::string_view part = normalizedTag.substr(start, end - start);
    if (!part.empty()) {
      // The first character whole, so "ōtaki" is "Ōtaki".
      const std::size_t first = characterAt(part, 0).length;
      if (!label.empty()) label += ' ';
      label += upperCaseUnicode(part.substr(0, first));
      label += part.substr(first);
    }
    start = end + 1;
  }
  return label;
}

std::vector<LineItemTag> parseLineItemTags(const std::optional<std::string>& text) {
  std::vector<LineItemTag> tags;
  if (!text || trimUnicodeSpace(*text).empty()) return tags;
  std::unordered_set<std::string> keys;
  const std::string_view source = *text;
  // Most tag texts are ASCII: they split by a table, without decoding characters.
  const bool ascii = isAscii(source);
  std::size_t at = 0;
  while (at < source.size()) {
    const auto [start, end] = ascii ? nextAsciiTag(source, at) : nextTag(source, at);
    at = end;
    if (start >= end) continue;
    const std::string normalized = normalizeTag(source.substr(start, end - start));
    if (normalized.empty()) continue;
    const WorkCategory* category = WorkCategory::resolve(normalized);
    std::string key = category ? std::string(category->slug) : normalized;
    if (!keys.insert(key).second) continue;
    std::string label = category ? std::string(category->label) : normalized == "soq" ? "SOQ" : tagLabel(normalized);
    tags.push_back({std::move(key), std::move(label), category});
  }
  return tags;
}

std::vector<LineItemTag> lineItemTags(const LineItem& item) { return parseLineItemTags(item.tags); }

Color lineItemTagColor(Brightness brightness, std::string_view key) {
  static constexpr std::array<std::uint32_t, 8> kLight = {0xFF0F766E, 0xFF1D4ED8, 0xFF7C3AED, 0xFFBE123C,
                                                          0xFFB45309, 0xFF047857, 0xFF0369A1, 0xFF9D174D};
  static constexpr std::array<std::uint32_t, 8> kDark = {0xFF5EEAD4, 0xFF93C5FD, 0xFFC4B5FD, 0xFFFDA4AF,
                                                         0xFFFCD34D, 0xFF6EE7B7, 0xFF7DD3FC, 0xFFF9A8D4};
  std::uint32_t hash = 0;
  for (const std::uint16_t unit : utf16Units(key)) hash = (hash * 31 + unit) & 0x7FFFFFFF;
  const auto& palette = brightness == Brightness::dark ? kDark : kLight;
  return Color{palette[hash % palette.size()]};
}

std::vector<LineItemTag> lineItemTagsForDisplay(const LineItem& item) {
  const std::string typeKey = normalizeTag(item.lineItemType.value_or(""));
  std::vector<LineItemTag> soq;
  std::vector<LineItemTag> categorised;
  std::vector<LineItemTag> others;
  for (LineItemTag& tag : lineItemTags(item)) {
    if (tag.key == typeKey) continue;
    auto& group = tag.key == "soq" ? soq : tag.category ? categorised : others;
    group.push_back(std::move(tag));
  }
  soq.insert(soq.end(), categorised.begin(), categorised.end());
  soq.insert(soq.end(), others.begin(), others.end());
  return soq;
}

}  // namespace tessarel
