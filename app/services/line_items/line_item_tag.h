#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/models/work_category.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {

// One tag of an item's free-text `tags`. The key identifies the tag across all items: the work category's slug
// when the word names a trade, else the normalised word. Tags are parsed from the text whenever they are needed;
// nothing is stored or sent.
struct LineItemTag {
  std::string key;
  std::string label;                       // the category's label, "SOQ" for "soq", else the key in title case
  const WorkCategory* category = nullptr;  // from the fixed table, or null

  bool operator==(const LineItemTag&) const = default;
};

// The tags of the text, split at every run of commas and Unicode white space, in the order of first occurrence; a key
// that came before is skipped. None and blank text give none.
[[nodiscard]] std::vector<LineItemTag> parseLineItemTags(const std::optional<std::string>& text);
[[nodiscard]] std::vector<LineItemTag> lineItemTags(const LineItem& item);

// Trimmed of Unicode white space, case-folded ("Ōtaki" and "ōtaki" alike), "_" as "-", runs of "-" collapsed, "-"
// stripped at both ends; inner blanks stay.
[[nodiscard]] std::string normalizeTag(std::string_view text);
// The "-"-separated parts of a normalised tag, each with its first letter in upper case, joined by one space.
[[nodiscard]] std::string tagLabel(std::string_view normalizedTag);

// One of eight colours per theme brightness, picked by a hash of the key, so a tag looks the same everywhere.
[[nodiscard]] Color lineItemTagColor(Brightness brightness, std::string_view key);

// The tags that cards and group headers show: without the one that repeats the item's own type, "soq" first,
// then those of a work category, then the rest, each group in parse order.
[[nodiscard]] std::vector<LineItemTag> lineItemTagsForDisplay(const LineItem& item);

}  // namespace tessarel
