/*
 * Converts colours between XYZ and the CAM16 hue, chroma and lightness j. The forward path turns
 * XYZ into cone signals, adapts and compresses them, then derives the three correlates from their
 * sums and differences; xyzFromJch undoes those steps in reverse order. Both directions read the
 * same viewing conditions, computed once on first use, and share the eccentricity and chroma base.
 * A constant changed in one direction therefore needs the matching change in the other, or colours
 * no longer survive the round trip.
 */
#include "shared/src/theme/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessarel {
namespace {

using color_space::Vec3;

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Factors that depend only on the white point, background and surround, not on the colour
// converted. rgbD holds the per-channel adaptation gains and aw the achromatic response of white.
struct ViewingConditions {
  double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
  Vec3 rgbD;
};

Vec3 coneFromXyz(const Vec3& v) {
  return {0.401288 * v[0] + 0.650173 * v[1] - 0.051461 * v[2], -0.250268 * v[0] + 1.204414 * v[1] + 0.045854 * v[2],
          -0.002079 * v[0] + 0.048952 * v[1] + 0.953127 * v[2]};
}

// Inverse of the matrix in coneFromXyz, to the digits kept here; the two must change together.
Vec3 xyzFromCone(const Vec3& v) {
  return {1.8620678 * v[0] - 1.0112547 * v[1] + 0.14918678 * v[2],
          0.38752654 * v[0] + 0.62144744 * v[1] - 0.00897398 * v[2],
          -0.01584150 * v[0] - 0.03412294 * v[1] + 1.0499644 * v[2]};
}

ViewingConditions makeStandard() {
  const Vec3 white = color_space::kWhitePointD65;
  const double adaptingLuminance = 200.0 / std::numbers::pi * color_space::yFromLstar(50.0) / 100.0;
  const double backgroundY = color_space::yFromLstar(50.0);
  const double surround = 2.0;

  ViewingConditions vc{};
  const Vec3 rgbW = coneFromXyz(white);
  const double f = 0.8 + surround / 10.0;
  // A surround of 2 makes f 1.0, which takes the first branch and gives c = 0.69.
  vc.c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
  vc.nc = f;
  const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
  // Blends between full adaptation and none: d = 1 brings white's channel to 100, d = 0 leaves a
  // gain of 1.
  for (int i = 0; i < 3; ++i) vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
  const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
  const double k4 = k * k * k * k;
  const double k4F = 1.0 - k4;
  vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
  vc.fLRoot = std::pow(vc.fl, 0.25);
  vc.n = backgroundY / white[1];
  vc.z = 1.48 + std::sqrt(vc.n);
  vc.nbb = 0.725 / std::pow(vc.n, 0.2);
  vc.ncb = vc.nbb;
  Vec3 adapted;
  for (int i = 0; i < 3; ++i) {
    const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
    adapted[i] = 400.0 * factor / (factor + 27.13);
  }
  // Needs fl, rgbD and nbb, so it comes last. The weights equal those of p2 in fromXyz, which is
  // what puts white at j = 100.
  vc.aw = (2.0 * adapted[0] + adapted[1] + 0.05 * adapted[2]) * vc.nbb;
  return vc;
}

const ViewingConditions& standard() {
  static const ViewingConditions conditions = makeStandard();
  return conditions;
}

// Stays between 0.7 and 1.2, so it never cancels the chroma term.
double eccentricity(double hueRadians) { return 0.25 * (std::cos(hueRadians + 2.0) + 3.8); }

// The exponent base shared by the forward and inverse chroma formulas.
double chromaBase(const ViewingConditions& vc) { return std::pow(1.64 - std::pow(0.29, vc.n), 0.73); }

}  // namespace

Cam16 Cam16::fromXyz(const Vec3& xyz) {
  const ViewingConditions& vc = standard();
  const Vec3 cone = coneFromXyz(xyz);
  Vec3 response;
  for (int i = 0; i < 3; ++i) {
    const double d = vc.rgbD[i] * cone[i];
    // The power is taken of the magnitude, since a negative base with a fractional exponent gives
    // NaN; copysign then restores the sign.
    const double factor = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
    response[i] = std::copysign(400.0 * factor / (factor + 27.13), d);
  }
  const double a = (11.0 * response[0] - 12.0 * response[1] + response[2]) / 11.0;
  const double b = (response[0] + response[1] - 2.0 * response[2]) / 9.0;
  const double u = (20.0 * response[0] + 20.0 * response[1] + 21.0 * response[2]) / 20.0;
  const double p2 = (40.0 * response[0] + 20.0 * response[1] + response[2]) / 20.0;

  double hue = std::atan2(b, a) * kDegrees;
  if (hue < 0) hue += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360, which must fold back to 0.
  if (hue >= 360.0) hue -= 360.0;

  const double achromatic = p2 * vc.nbb;
  const double j = 100.0 * std::pow(achromatic / vc.aw, vc.c * vc.z);
  const double p1 = 50000.0 / 13.0 * eccentricity(hue / kDegrees) * vc.nc * vc.ncb;
  // The 0.305 keeps the divisor above zero for black, where u is 0.
  const double t = p1 * std::hypot(a, b) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * chromaBase(vc);
  return Cam16{hue, alpha * std::sqrt(j / 100.0), j};
}

Cam16 Cam16::fromColor(Color color) { return fromXyz(color_space::xyzFromColor(color)); }

Vec3 Cam16::xyzFromJch(double j, double chroma, double hue) {
  const ViewingConditions& vc = standard();
  // Black would divide by zero here; a zero alpha makes t, a and b zero, leaving a neutral colour.
  const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / chromaBase(vc), 1.0 / 0.9);
  const double hueRadians = hue / kDegrees;
  const double achromatic = vc.aw * std::pow(j / 100.0, 1.0 / (vc.c * vc.z));
  const double p1 = eccentricity(hueRadians) * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double p2 = achromatic / vc.nbb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  // Solves the forward definitions of p2, a and b for the three channels. With a = b = 0 each
  // channel is p2 x 460/1403, or p2 / 3.05, matching the forward weights 61/20.
  const Vec3 response{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0, (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                      (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
  Vec3 cone;
  for (int i = 0; i < 3; ++i) {
    // Inverts 400x / (x + 27.13). A magnitude above 400 would turn the quotient negative, so it is
    // held at 0 before the power.
    const double base = std::max(0.0, 27.13 * std::abs(response[i]) / (400.0 - std::abs(response[i])));
    cone[i] = std::copysign(100.0 / vc.fl * std::pow(base, 1.0 / 0.42), response[i]) / vc.rgbD[i];
  }
  return xyzFromCone(cone);
}

}  // namespace tessarel
