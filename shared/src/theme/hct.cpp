#include "shared/src/theme/hct.h"

#include <algorithm>
#include <cmath>

#include "shared/src/theme/cam16.h"
#include "shared/src/theme/color_space.h"

namespace tessarel {
namespace {

using color_space::Vec3;

constexpr double kGamutTolerance = 1e-7;

bool inGamut(const Vec3& linear) {
  return std::all_of(linear.begin(), linear.end(),
                     [](double c) { return c >= -kGamutTolerance && c <= 100.0 + kGamutTolerance; });
}

// Finds the CAM16 lightness at which (hue, chroma) has the luminance targetY, by Newton's method from
// a starting guess and by bisection where Newton does not settle. Returns the linear RGB there.
Vec3 solveLightness(double hue, double chroma, double targetY, double& j) {
  const auto yAt = [&](double jj) { return Cam16::xyzFromJch(jj, chroma, hue)[1]; };
  const double tolerance = 1e-11 * std::max(targetY, 1e-3);
  bool settled = false;
  for (int i = 0; i < 12 && !settled; ++i) {
    const double y = yAt(j);
    if (std::abs(y - targetY) < tolerance) {
      settled = true;
      break;
    }
    const double step = 1e-6 * std::max(j, 1.0);
    const double slope = (yAt(j + step) - y) / step;
    if (!(slope > 0)) break;
    j = std::clamp(j - (y - targetY) / slope, 1e-9, 300.0);
  }
  if (!settled && std::abs(yAt(j) - targetY) >= tolerance * 1e3) {
    double low = 0.0, high = 300.0;
    for (int i = 0; i < 80; ++i) {
      j = (low + high) / 2;
      (yAt(j) < targetY ? low : high) = j;
    }
  }
  return color_space::linearRgbFromXyz(Cam16::xyzFromJch(j, chroma, hue));
}

}  // namespace

Hct Hct::fromColor(Color color) {
  const Cam16 cam = Cam16::fromColor(color);
  return Hct{cam.hue, cam.chroma, color_space::lstarFromColor(color)};
}

Color Hct::solve(double hue, double chroma, double tone) {
  if (chroma < 1e-4 || tone < 1e-4 || tone > 99.9999) return color_space::colorFromLstar(tone);
  hue = std::fmod(hue, 360.0);
  if (hue < 0) hue += 360.0;
  const double targetY = color_space::yFromLstar(tone);

  double j = tone;
  Vec3 linear = solveLightness(hue, chroma, targetY, j);
  if (!inGamut(linear)) {
    // The in-gamut colours of one hue and tone form a segment from grey outwards: bisect its end.
    double low = 0.0, high = chroma;
    Vec3 best{targetY, targetY, targetY};
    double jLow = tone;
    for (int i = 0; i < 36; ++i) {
      const double mid = (low + high) / 2;
      double jMid = jLow;
      const Vec3 candidate = solveLightness(hue, mid, targetY, jMid);
      if (inGamut(candidate)) {
        low = mid;
        best = candidate;
        jLow = jMid;
      } else {
        high = mid;
      }
    }
    linear = best;
  }
  for (double& c : linear) c = std::clamp(c, 0.0, 100.0);
  return color_space::colorFromLinearRgb(linear);
}

}  // namespace tessarel
