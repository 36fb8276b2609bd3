#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/services/line_items/line_item_tag.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// The warnings and tag filters of the hierarchical list and the texts and sizes of its controls. Pure functions of
// the items and the filter state; every item's tags are parsed once per call. Walks go through children only
// (dependencies carry no tags of the list) and visit each id once, so a cyclic tree ends.

// "No line items yet" and its two-line subtitle, unless the owner gives its own texts.
inline constexpr std::string_view kLineItemsEmptyTitle = "No line items yet";
inline constexpr std::string_view kLineItemsEmptySubtitle =
    "Line items will appear here after you complete\nmeasurements in the Estimation tab";
// Shown whichever filter emptied the list.
inline constexpr std::string_view kLineItemsFilteredEmptyTitle = "No items with warnings";

// Below this width the controls form one wrap from the start; from it the warnings chip stands alone.
inline constexpr int kLineItemControlsWideWidth = 600;
// From this width of the list the outline rail fits beside the rows; below it the sheet button stands in.
inline constexpr int kLineItemOutlineRailMinListWidth = 900;

// The first tag object seen for each key, items before their children: categorised tags first, by the category's
// group letter, then by label; the rest by label.
[[nodiscard]] std::vector<LineItemTag> presentLineItemTags(const std::vector<std::shared_ptr<LineItem>>& roots);

// How many items carry each key.
[[nodiscard]] std::map<std::string, int, std::less<>> lineItemTagCounts(
    const std::vector<std::shared_ptr<LineItem>>& roots);

// Whether a warning sits anywhere below one of the items.
[[nodiscard]] bool anyLineItemHasWarning(const std::vector<std::shared_ptr<LineItem>>& items);

// The roots that carry a warning below them, whole; the roots unchanged while the filter is off.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> applyLineItemWarningFilter(
    const std::vector<std::shared_ptr<LineItem>>& roots, bool showWarningsOnly);

// The roots pruned to the branches that reach an item carrying any of the keys; unchanged while none is selected.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> applyLineItemTagFilter(
    const std::vector<std::shared_ptr<LineItem>>& roots, const std::vector<std::string>& selectedKeys);

// "Tags", or "Tags (2)" with two keys selected.
[[nodiscard]] std::string lineItemTagFilterLabel(std::size_t selectedCount);
// "Apply", or "Apply (2)" with two keys pending.
[[nodiscard]] std::string lineItemTagPickerApplyLabel(std::size_t pendingCount);
// A chip of the picker: the label, two spaces and the count.
[[nodiscard]] std::string lineItemTagChipLabel(const LineItemTag& tag, int count);

// The tag picker's bounds on a screen of the given size.
struct LineItemTagPickerBounds {
  int inset = 0;     // from every screen edge
  int maxWidth = 0;  // the dialog shrinks to its content below these
  int maxHeight = 0;
};
[[nodiscard]] LineItemTagPickerBounds lineItemTagPickerBounds(int screenWidth, int screenHeight);

}  // namespace tessarel
