/*
 * Swaps the shape settings in a copy, so the record it is called on stays unchanged.
 */
#include "canvas/src/controllers/settings/painter_settings.h"

namespace tessarel {

PainterSettings PainterSettings::copyWith(ShapeSettings shapeSettings) const {
  PainterSettings copy = *this;
  copy.shapeSettings = std::move(shapeSettings);
  return copy;
}

}  // namespace tessarel
