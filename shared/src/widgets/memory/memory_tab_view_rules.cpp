/*
 * Works out the Memory tab's geometry and texts in functions that share no state, so they can be
 * called in any order. memoryGridLayout expects the width that memoryGridAvailableWidth returns,
 * and filterMemories a query already put through memorySearchQuery, since it lowers the memory's
 * text but not the query. Widths and spaces that would be negative become 0, so a body not yet
 * allocated still gets one column.
 */
#include "shared/src/widgets/memory/memory_tab_view_rules.h"

#include <algorithm>
#include <cmath>

#include "shared/src/models/model_text.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr double kMemoryOneColumnBelow = 700;
constexpr double kMemoryColumnStep = 332;
constexpr double kMemoryPreviewInset = 8;
constexpr double kMemoryPreviewMinWidth = 280;
constexpr double kMemoryPreviewMaxWidth = 500;
constexpr double kMemoryPreviewMaxHeight = 350;
constexpr double kMemoryPreviewGap = 4;
// The space above that counts against the space below, at most.
constexpr double kMemoryPreviewAboveCap = 200;

}  // namespace

MemoryGridLayout memoryGridLayout(double available) {
  available = std::max(0.0, available);
  if (available < kMemoryOneColumnBelow) return {.columns = 1, .cardWidth = available};
  // The step is a 320 card plus one 12 gap: 984 gives 996 / 332 = 3 columns, each (984 - 24) / 3 =
  // 320 wide.
  const int columns =
      std::clamp(static_cast<int>(std::floor((available + kMemoryGridSpacing) / kMemoryColumnStep)), 2, 4);
  return {.columns = columns, .cardWidth = (available - (columns - 1) * kMemoryGridSpacing) / columns};
}

double memoryGridAvailableWidth(double bodyWidth) { return std::max(0.0, bodyWidth - 2 * kMemoryGridMargin); }

bool memoryHeaderSharesRow(double width) { return width >= 520; }

MemoryPreviewPlacement placeMemoryPreview(double x, double y, double w, double h, double areaWidth, double areaHeight) {
  MemoryPreviewPlacement placement;
  // The area's limit wins over the 280 minimum: an area 200 wide gives a preview of 184.
  placement.width = std::min(std::max(w, kMemoryPreviewMinWidth),
                             std::min(kMemoryPreviewMaxWidth, std::max(0.0, areaWidth - 2 * kMemoryPreviewInset)));
  // The upper bound is raised to the inset because std::clamp needs a low bound no greater than
  // the high one.
  placement.left = std::clamp(x, kMemoryPreviewInset,
                              std::max(kMemoryPreviewInset, areaWidth - placement.width - kMemoryPreviewInset));
  const double below = std::max(0.0, areaHeight - y - h - kMemoryPreviewInset);
  const double above = std::max(0.0, y - kMemoryPreviewInset);
  // With 200 or more below, the preview never opens above; with 150 below and 400 above it does,
  // at most 350 high.
  placement.above = below < std::min(above, kMemoryPreviewAboveCap);
  placement.maxHeight = std::min(placement.above ? above : below, kMemoryPreviewMaxHeight);
  placement.edge = placement.above ? y - kMemoryPreviewGap : y + h + kMemoryPreviewGap;
  return placement;
}

std::vector<Memory> filterMemories(const std::vector<Memory>& memories, const std::set<std::string>& hidden,
                                   const std::string& query) {
  std::vector<Memory> shown;
  for (const Memory& memory : memories) {
    if (hidden.contains(memory.name)) continue;
    if (!query.empty() && lowerCaseUnicode(memory.name).find(query) == std::string::npos &&
        lowerCaseUnicode(memory.content).find(query) == std::string::npos) {
      continue;
    }
    shown.push_back(memory);
  }
  return shown;
}

std::string memorySearchQuery(const std::string& text) { return lowerCaseUnicode(std::string(trimText(text))); }

std::string memoryNoMatchesText(const std::string& query) { return "No matches for \"" + query + "\""; }

std::string memoryUpdatedText(const DateTime& updatedAt) {
  return "Updated " + formatDatePattern(updatedAt, "MMM d, yyyy h:mm a");
}

}  // namespace tessarel
