#pragma once

#include "canvas/src/extensions/paint.h"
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
};

}  // namespace tessarel
