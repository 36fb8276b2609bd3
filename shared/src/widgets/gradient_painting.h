#pragma once

#include <cairomm/context.h>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/linear_gradient.h"

namespace tessarel {

struct PaintRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// Makes `gradient`, laid out over `area` (its begin and end placed on that rectangle, the end colours
// continuing beyond them), the context's source.
void setGradientSource(const Cairo::RefPtr<Cairo::Context>& cr, const LinearGradient& gradient, const PaintRect& area);

void setColorSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color);

// A rounded-rectangle path with the corners of `radius`, each limited to half the shorter side.
void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BorderRadius& radius);

}  // namespace tessarel
