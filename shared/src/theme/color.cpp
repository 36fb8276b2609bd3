/*
 * Implements the colour arithmetic of the theme: replacing alpha, mixing, compositing, CSS text
 * and the trip through HSL. Channels are widened to fractions for the calculation and rounded back
 * to bytes at the end, so each result is again a packed 8-bit colour. Chained operations therefore
 * round at each step.
 */
#include "shared/src/theme/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tessarel {
namespace {

// A half rounds up; the small allowance keeps exact halves such as 226.5 from landing just below.
int toByte(double unit) { return std::clamp(static_cast<int>(std::floor(unit * 255.0 + 0.5 + 1e-9)), 0, 255); }

}  // namespace

Color Color::withOpacity(double fraction) const {
  // A fraction of 0.18 becomes 45.9 and is stored as alpha 46.
  return fromArgb(toByte(std::clamp(fraction, 0.0, 1.0)), red(), green(), blue());
}

// t itself is not limited: values outside 0 to 1 extrapolate until a channel stops at 0 or 255.
Color Color::lerp(Color other, double t) const {
  const auto mix = [t](int a, int b) { return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255); };
  return fromArgb(mix(alpha(), other.alpha()), mix(red(), other.red()), mix(green(), other.green()),
                  mix(blue(), other.blue()));
}

// Weights each colour by its share of the final alpha, then divides by that alpha because channels
// are stored unpremultiplied. Two fully transparent colours leave nothing to divide by, hence the
// early return.
Color Color::over(Color background) const {
  const double a = opacity();
  const double backA = background.opacity() * (1 - a);
  const double outA = a + backA;
  if (outA <= 0) return kTransparent;
  const auto mix = [&](int front, int back) { return toByte((front / 255.0 * a + back / 255.0 * backA) / outA); };
  return fromArgb(toByte(outA), mix(red(), background.red()), mix(green(), background.green()),
                  mix(blue(), background.blue()));
}

std::string Color::css() const {
  char text[48];
  if (alpha() == 0xFF) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", red(), green(), blue());
  } else {
    std::snprintf(text, sizeof text, "rgba(%d,%d,%d,%.3g)", red(), green(), blue(), opacity());
  }
  return text;
}

HslColor HslColor::fromColor(Color color) {
  const double r = color.red() / 255.0;
  const double g = color.green() / 255.0;
  const double b = color.blue() / 255.0;
  const double maxC = std::max({r, g, b});
  const double minC = std::min({r, g, b});
  const double delta = maxC - minC;
  HslColor hsl;
  hsl.alpha = color.opacity();
  hsl.lightness = (maxC + minC) / 2;
  // Greys have no hue, and the divisions below need a non-zero delta.
  if (delta == 0) return hsl;
  if (maxC == r) {
    hsl.hue = 60 * std::fmod((g - b) / delta, 6);
  } else if (maxC == g) {
    hsl.hue = 60 * ((b - r) / delta + 2);
  } else {
    hsl.hue = 60 * ((r - g) / delta + 4);
  }
  // fmod keeps the sign of its operand, so reds leaning towards blue arrive negative: -30 becomes
  // 330.
  if (hsl.hue < 0) hsl.hue += 360;
  // Lightness 1 is white whatever the channels' spread.
  hsl.saturation = hsl.lightness == 1.0 ? 0.0 : std::clamp(delta / (1 - std::abs(2 * hsl.lightness - 1)), 0.0, 1.0);
  return hsl;
}

Color HslColor::toColor() const {
  const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
  const double huePrime = hue / 60;
  const double second = chroma * (1 - std::abs(std::fmod(huePrime, 2) - 1));
  const double match = lightness - chroma / 2;
  double r = 0, g = 0, b = 0;
  if (huePrime < 1) {
    r = chroma, g = second;
  } else if (huePrime < 2) {
    r = second, g = chroma;
  } else if (huePrime < 3) {
    g = chroma, b = second;
  } else if (huePrime < 4) {
    g = second, b = chroma;
  } else if (huePrime < 5) {
    r = second, b = chroma;
  } else {
    r = chroma, b = second;
  }
  return Color::fromArgb(toByte(alpha), toByte(r + match), toByte(g + match), toByte(b + match));
}

HslColor HslColor::withLightness(double value) const {
  HslColor copy = *this;
  copy.lightness = std::clamp(value, 0.0, 1.0);
  return copy;
}

}  // namespace tessarel
