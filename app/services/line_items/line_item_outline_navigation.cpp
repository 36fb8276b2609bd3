/*
 * Decides from measured positions which outline node is active and where to scroll for a row,
 * keeping no state between calls.
 */
#include "app/services/line_items/line_item_outline_navigation.h"

#include <algorithm>
#include <cmath>

namespace tessarel {

std::optional<std::string> resolveOutlineActiveId(
    const std::vector<std::string>& nodeIds, const std::function<std::optional<double>(const std::string&)>& rowTop,
    double listTop) {
  if (nodeIds.empty()) return std::nullopt;
  const std::string* candidate = nullptr;
  for (const auto& id : nodeIds) {
    std::optional<double> top = rowTop(id);
    // Later nodes overwrite earlier ones. With listTop 100 and tops 60, 124 and 130, the second
    // wins, as 124 lies exactly on the line.
    if (top && *top <= listTop + kOutlineSpyLineOffset) candidate = &id;
  }
  return candidate ? *candidate : nodeIds.front();
}

double rowScrollOffset(double pixels, double rowTop, double viewportTop, double viewportHeight, double alignment,
                       double minExtent, double maxExtent) {
  const double target = pixels + (rowTop - viewportTop - viewportHeight * alignment);
  // std::clamp needs its lower bound not above the upper, which the max ensures even if the
  // extents are reversed.
  return std::clamp(target, minExtent, std::max(minExtent, maxExtent));
}

std::optional<double> estimatedRowOffset(double pixels, double minExtent, double maxExtent, int index, int headerRows,
                                         int rowCount) {
  if (index < 0 || !std::isfinite(maxExtent) || maxExtent <= 0 || rowCount + headerRows <= 0) return std::nullopt;
  // Index 4 with one header, nine rows and a range of 1000 gives 1000 * 5 / 10 = 500.
  const double estimate =
      std::clamp(maxExtent * (index + headerRows) / (rowCount + headerRows), minExtent, std::max(minExtent, maxExtent));
  if (std::abs(estimate - pixels) < 0.5) return std::nullopt;
  return estimate;
}

}  // namespace tessarel
