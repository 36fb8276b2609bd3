#pragma once

#include "shared/src/theme/color.h"
#include "shared/src/theme/color_space.h"

namespace tessarel {

// CAM16 appearance correlates under the standard viewing conditions used by the dynamic colour
// system: D65 white, adapting luminance 200/pi x Y(L* 50)/100, a background of L* 50, an average
// surround and no discounting of the illuminant.
struct Cam16 {
  double hue = 0;  // degrees, [0, 360)
  double chroma = 0;
  double j = 0;  // lightness

  [[nodiscard]] static Cam16 fromXyz(const color_space::Vec3& xyz);
  [[nodiscard]] static Cam16 fromColor(Color color);

  // The XYZ of the colour with lightness j, chroma and hue (degrees); may lie outside sRGB.
  [[nodiscard]] static color_space::Vec3 xyzFromJch(double j, double chroma, double hue);
};

}  // namespace tessarel
