#pragma once

#include <cairo.h>

#include "canvas/src/extensions/paint.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/box_decoration.h"

namespace tessarel {

// A box shadow whose paint blurs with a style of its own; with `outer`, the blur shows only outside the box.
struct BorderBoxShadow : BoxShadow {
  BlurStyle blurStyle = BlurStyle::normal;
  BlurStyle borderBlurStyle = BlurStyle::normal;

  // Multiplying by this turns a blur radius into the sigma of a Gaussian blur, the 0.5 being added after.
  static constexpr double kRadiusToSigma = 0.57735;

  // The shadow's colour with a blur of `borderBlurStyle`: sigma r × 0.57735 + 0.5 for a radius r above 0, else 0.
  [[nodiscard]] Paint toPaint() const;

  // Paints the shadow of `box` (or of the oval inscribed in it) in the user space of `cr`: the box moved by the
  // offset and grown by the spread, in the shadow's colour, blurred as toPaint says. The blur is taken in device
  // pixels with the sigma scaled by the current transformation, so a zoomed or turned box casts the shadow it would
  // cast unzoomed, zoomed as a whole. Leaves the state of `cr` as it found it.
  void paint(cairo_t* cr, const Rect2D& box, bool oval = false) const;
};

}  // namespace tessarel
