#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {

class LineItem;

// "12 items"; one item reads "1 items" as well.
[[nodiscard]] std::string lineItemCountText(std::int64_t totalCount);

// The applied query: the typed text lower-cased, not trimmed.
[[nodiscard]] std::string lineItemSearchQuery(const std::string& typed);
// An item matches when its name or its tags text, lower-cased, holds the query (absent texts are empty).
[[nodiscard]] bool lineItemMatchesSearch(const LineItem& item, const std::string& query);
// The roots as delivered for an empty query; otherwise the tree pruned to the matches, an item that matches whole,
// its parents as copies holding only the children that stayed.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> lineItemsForSearch(
    const std::vector<std::shared_ptr<LineItem>>& roots, const std::string& query);

// What the wide tab shows below its header.
enum class LineItemsTabBody : std::uint8_t { empty, list, split };
// The empty state while the backend counts no items (whatever the tree holds), else the list, split beside the
// details of a selected item.
[[nodiscard]] LineItemsTabBody lineItemsTabBody(std::int64_t totalCount, bool hasSelection);
// The wide layout from 768 px of the tab's own width.
[[nodiscard]] bool lineItemsTabIsWide(int width);
// A tap on the selected item closes its details; a tap on another selects it.
[[nodiscard]] std::optional<std::string> lineItemSelectionAfterTap(const std::optional<std::string>& selected,
                                                                   const std::string& tapped);
// Every item of the tree once, with its children and dependencies, for the narrow total bar.
[[nodiscard]] std::int64_t countLineItemsInTree(const std::vector<std::shared_ptr<LineItem>>& roots);
// The narrow bar's before-margin figure while the preference shows it: the tree's when above 0, else the sum over the
// search result's roots (an absent cost counts 0) when above 0, else none.
[[nodiscard]] std::optional<double> lineItemCompactBeforeMargin(
    bool shown, double treeBeforeMargin, const std::vector<std::shared_ptr<LineItem>>& shownRoots);
// The narrow list is a table only on a writable tab whose display preference says so; it then carries its own
// totals and the compact bar goes.
[[nodiscard]] bool lineItemsNarrowTableMode(bool readOnly, bool tablePreferred);

}  // namespace tessarel
