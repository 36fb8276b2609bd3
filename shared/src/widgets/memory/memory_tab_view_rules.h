#pragma once

#include <set>
#include <string>
#include <vector>

#include "shared/src/memory/memory.h"

namespace tessarel {

// The card grid of a body `available` wide after its 16 margins: one column below 700, else floor((available + 12) /
// 332) kept between 2 and 4, the cards sharing what is left after the 12 gaps between them.
struct MemoryGridLayout {
  int columns = 1;
  double cardWidth = 0;

  friend bool operator==(const MemoryGridLayout&, const MemoryGridLayout&) = default;
};
inline constexpr double kMemoryGridMargin = 16;
inline constexpr double kMemoryGridSpacing = 12;
[[nodiscard]] MemoryGridLayout memoryGridLayout(double available);
// The body's width less both margins, at least 0.
[[nodiscard]] double memoryGridAvailableWidth(double bodyWidth);

// From 520 wide the header's title and its action share one row.
[[nodiscard]] bool memoryHeaderSharesRow(double width);

// Where a card's preview goes in an overlay area `areaWidth` by `areaHeight`, for the card at (x, y), w by h: its
// width and left edge, whether it opens above the card, its greatest height, and its anchor edge (the top below
// the card, the bottom from the area's top above it).
struct MemoryPreviewPlacement {
  double left = 0;
  double width = 0;
  bool above = false;
  double maxHeight = 0;
  double edge = 0;

  friend bool operator==(const MemoryPreviewPlacement&, const MemoryPreviewPlacement&) = default;
};
[[nodiscard]] MemoryPreviewPlacement placeMemoryPreview(double x, double y, double w, double h, double areaWidth,
                                                        double areaHeight);

// The memories the grid lists, in the order given: none named in `hidden` (exact), and with a `query` (already
// trimmed and in lower case) only those whose name or content in lower case holds it.
[[nodiscard]] std::vector<Memory> filterMemories(const std::vector<Memory>& memories,
                                                 const std::set<std::string>& hidden, const std::string& query);
// The text of the search field as the filter applies it: trimmed and in lower case.
[[nodiscard]] std::string memorySearchQuery(const std::string& text);
// "No matches for \"roof\"".
[[nodiscard]] std::string memoryNoMatchesText(const std::string& query);
// "Updated " and the time in local time, "MMM d, yyyy h:mm a".
[[nodiscard]] std::string memoryUpdatedText(const DateTime& updatedAt);

}  // namespace tessarel
