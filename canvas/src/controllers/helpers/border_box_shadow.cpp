#include "canvas/src/controllers/helpers/border_box_shadow.h"

namespace tessarel {

Paint BorderBoxShadow::toPaint() const {
  const double sigma = blurRadius > 0 ? blurRadius * kRadiusToSigma + 0.5 : 0;
  return Paint{.color = color, .maskFilter = MaskFilter{.style = borderBlurStyle, .sigma = sigma}};
}

}  // namespace tessarel
