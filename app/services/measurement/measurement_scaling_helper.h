#pragma once

#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// Moves drawables from the fitted image rectangle of one view size to that of another, so that every shape stays
// on the same image pixels: when the image area is resized, and when drawables converted from annotations are
// placed into a view (old view size = the image size). Stateless; nothing throws.
class MeasurementScalingHelper {
 public:
  // Positions and paths are mapped point by point; sizes follow each axis, lengths and an arrow's stroke width
  // the mean of the two axes' factors, while a line's stroke and a text's font stay as they were. Eraser strokes
  // and groups are kept as they are. Unchanged drawables (the very same objects) when the image or the old
  // rectangle has no area.
  [[nodiscard]] static DrawableList scaleDrawables(const DrawableList& drawables, Size2D imageSize, Size2D oldViewSize,
                                                   Size2D newViewSize);

  // The image's fitted rectangle in the view; the zero rectangle for an image without area.
  [[nodiscard]] static Rect2D calculateImageRect(Size2D imageSize, Size2D viewSize);
};

}  // namespace tessarel
