#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {

// The numbers and rules by which the hierarchical list keeps its outline in step with its scroll position and
// scrolls rows into view. Positions are in one coordinate space that the caller chooses (the window's, say);
// extents are those of the scroll view's adjustment. No toolkit: the list measures, these decide.

inline constexpr double kOutlineSpyLineOffset = 24;  // a group becomes active once its row's top passes this line
inline constexpr int kOutlineJumpMilliseconds = 300;
inline constexpr double kOutlineJumpAlignment = 0.05;  // the row's top 5 % below the viewport's top
inline constexpr int kScrollRequestMilliseconds = 400;
inline constexpr double kScrollRequestAlignment = 0.5;  // the row's top at the middle
inline constexpr int kOutlineRevealMilliseconds = 200;
inline constexpr int kMaxEstimatedJumps = 3;
inline constexpr int kOutlineRailWidth = 260;

// The last node, in outline order, whose row is bound and whose top is at most listTop + the spy line; the first
// node when none is; none without nodes. `rowTop` gives none for rows that are not bound.
[[nodiscard]] std::optional<std::string> resolveOutlineActiveId(
    const std::vector<std::string>& nodeIds, const std::function<std::optional<double>(const std::string&)>& rowTop,
    double listTop);

// The scroll value that puts the row's top `alignment` of the viewport's height below the viewport's top, within
// the extents.
[[nodiscard]] double rowScrollOffset(double pixels, double rowTop, double viewportTop, double viewportHeight,
                                     double alignment, double minExtent, double maxExtent);

// For a row that is not bound yet: its share of the scroll range by index (an inline header counts as one row).
// None when there is no range or the estimate is within half a pixel of where the view already is.
[[nodiscard]] std::optional<double> estimatedRowOffset(double pixels, double minExtent, double maxExtent, int index,
                                                       int headerRows, int rowCount);

}  // namespace tessarel
