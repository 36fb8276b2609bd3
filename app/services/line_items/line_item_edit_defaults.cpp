/*
 * Chooses fallback texts for an item's edit form from its other fields, leaving the item
 * unchanged. An empty string counts as missing in the fallback tests, just like an absent one.
 */
#include "app/services/line_items/line_item_edit_defaults.h"

#include <array>
#include <string_view>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

bool isNotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::string resolveDisplayName(const LineItem& item) {
  if (isNotEmpty(item.name)) return *item.name;
  if (isNotEmpty(item.materialName)) return *item.materialName;
  if (!isNotEmpty(item.costExplanation)) return {};
  // Only the first occurrence of each separator counts, and one at the very start cuts nothing.
  constexpr std::array<std::string_view, 5> kSeparators = {"@", "×", ":", " - ", "\n"};
  const std::string_view text = *item.costExplanation;
  // Starts at the full length, so text without a separator is kept whole. For "Tiles: 3 @ 5" the
  // "@" first cuts at 9, then ":" lowers that to 5, giving "Tiles".
  std::size_t cut = text.size();
  for (const std::string_view separator : kSeparators) {
    const std::size_t at = text.find(separator);
    if (at != std::string_view::npos && at > 0 && at < cut) cut = at;
  }
  return std::string(trimText(text.substr(0, cut)));
}

std::string resolveDescription(const LineItem& item) {
  if (isNotEmpty(item.description)) return *item.description;
  return item.costExplanation.value_or("");
}

}  // namespace tessarel
