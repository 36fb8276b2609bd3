#pragma once

#include <array>

#include "shared/src/theme/color.h"

namespace tessarel {

// sRGB, CIE XYZ (D65, Y of white = 100) and CIELAB lightness, the ground the HCT colour space stands on.
// Linear RGB channels run from 0 to 100.
namespace color_space {

using Vec3 = std::array<double, 3>;

inline constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

[[nodiscard]] double linearized(int channel);
[[nodiscard]] int delinearized(double linear);

[[nodiscard]] Vec3 xyzFromColor(Color color);
[[nodiscard]] Vec3 linearRgbFromXyz(const Vec3& xyz);
[[nodiscard]] Vec3 xyzFromLinearRgb(const Vec3& linear);
// Rounds each channel to 8 bits; an opaque colour.
[[nodiscard]] Color colorFromLinearRgb(const Vec3& linear);

[[nodiscard]] double yFromLstar(double lstar);
[[nodiscard]] double lstarFromY(double y);
[[nodiscard]] double lstarFromColor(Color color);
[[nodiscard]] Color colorFromLstar(double lstar);

}  // namespace color_space
}  // namespace tessarel
