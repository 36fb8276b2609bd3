/*
 * Works out where the guide lines of a nested card lie and paints them as one-pixel-wide
 * rectangles, on the same step that sets the content's inset.
 */
#include "hub/widgets/indent_guidelines_painter.h"

#include <algorithm>

#include "hub/widgets/issue_badges.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/gradient_painting.h"

namespace cadix {

tessarel::Color IndentGuidelinesPainter::colorFor(const tessarel::ThemeData& theme) {
  const tessarel::Color outline = theme.colorScheme.outline;
  return withAlpha(outline.alpha() > 0 ? outline : theme.colorScheme.onSurface, 50);
}

int IndentGuidelinesPainter::contentInset(int depth) {
  return static_cast<int>(kBaseInset + kStep * std::max(0, depth));
}

std::vector<double> IndentGuidelinesPainter::guideXs() const {
  std::vector<double> xs;
  // Depth 2 gives 24 and 40, both left of the content, which contentInset starts at 48.
  for (int level = 0; level < depth_; ++level) xs.push_back(kBaseInset + kStep * level + kStep / 2);
  return xs;
}

void IndentGuidelinesPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, double height) const {
  if (depth_ <= 0 || height <= 0) return;
  tessarel::setColorSource(cr, color_);
  for (const double x : guideXs()) cr->rectangle(x, 0, 1, height);
  cr->fill();
}

}  // namespace cadix
