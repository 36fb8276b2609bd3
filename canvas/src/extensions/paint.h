#pragma once

#include <cairo.h>

#include <optional>

#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

enum class StrokeCap { butt, round, square };
enum class StrokeJoin { miter, round, bevel };
// Plain drawing, and the eraser's clearing of what lies beneath within the layer.
enum class BlendMode { srcOver, clear };
enum class BlurStyle { normal, solid, outer, inner };

struct MaskFilter {
  BlurStyle style = BlurStyle::normal;
  double sigma = 0;
  bool operator==(const MaskFilter&) const = default;
};

// How the canvas strokes or fills a shape. A plain value: every copy is independent of the paint it came from.
struct Paint {
  Color color = kBlack;
  double strokeWidth = 0;
  PaintStyle style = PaintStyle::fill;
  StrokeCap strokeCap = StrokeCap::butt;
  StrokeJoin strokeJoin = StrokeJoin::miter;
  double strokeMiterLimit = 4;
  BlendMode blendMode = BlendMode::srcOver;
  bool isAntiAlias = true;
  // Carried for the painters that blur (the selection frame's shadow); `usePaint` does not apply it.
  std::optional<MaskFilter> maskFilter;

  // Every property carried over, the stroke width and the style replaced where given.
  [[nodiscard]] Paint copyWith(std::optional<double> strokeWidth = {}, std::optional<PaintStyle> style = {}) const;

  bool operator==(const Paint&) const = default;
};

// Sets the source colour, operator, antialiasing and stroke properties of `cr` from `paint`.
void usePaint(cairo_t* cr, const Paint& paint);
// Strokes or fills the current path as the paint's style says, and clears the path. Like paintLine, it leaves the
// rest of the context's state as it found it.
void paintPath(cairo_t* cr, const Paint& paint);
// A line is always stroked, whatever the paint's style.
void paintLine(cairo_t* cr, Point2D from, Point2D to, const Paint& paint);

}  // namespace tessarel
