/*
 * Converts colours between 8-bit sRGB, linear RGB, XYZ and L*. Colours go up through linearized
 * and a matrix to XYZ, and come back through the inverse matrix and delinearized, while L* depends
 * on Y alone.
 */
#include "shared/src/theme/color_space.h"

#include <algorithm>
#include <cmath>

namespace tessarel::color_space {
namespace {

// The two constants multiply to 8, so at the threshold both branches of labF give 24/116 and the
// curve has no jump.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

constexpr std::array<Vec3, 3> kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

// The inverse of kSrgbToXyz; changing one matrix without the other breaks the round trip.
constexpr std::array<Vec3, 3> kXyzToSrgb{{
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
}};

Vec3 multiply(const std::array<Vec3, 3>& m, const Vec3& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

double labF(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116; }

double labInvF(double ft) {
  // Testing the cube, not ft, puts the switch at the same threshold as in labF.
  const double cube = ft * ft * ft;
  return cube > kEpsilon ? cube : (116 * ft - 16) / kKappa;
}

}  // namespace

double linearized(int channel) {
  const double normalized = channel / 255.0;
  // The limit is 0.0031308 * 12.92, the same joint as in delinearized: channel 10 is still linear,
  // 11 takes the power curve.
  if (normalized <= 0.040449936) return normalized / 12.92 * 100.0;
  return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear) {
  const double normalized = linear / 100.0;
  // Negative input takes the linear branch, so pow never sees it; the clamp then makes it 0.
  const double encoded = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return std::clamp(static_cast<int>(std::floor(encoded * 255.0 + 0.5)), 0, 255);
}

Vec3 xyzFromColor(Color color) {
  return xyzFromLinearRgb({linearized(color.red()), linearized(color.green()), linearized(color.blue())});
}

Vec3 linearRgbFromXyz(const Vec3& xyz) { return multiply(kXyzToSrgb, xyz); }

Vec3 xyzFromLinearRgb(const Vec3& linear) { return multiply(kSrgbToXyz, linear); }

Color colorFromLinearRgb(const Vec3& linear) {
  return Color::fromArgb(0xFF, delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

double lstarFromColor(Color color) { return lstarFromY(xyzFromColor(color)[1]); }

Color colorFromLstar(double lstar) {
  // L* 50 gives Y of about 18.4 and a grey of 119.
  const int gray = delinearized(yFromLstar(lstar));
  return Color::fromArgb(0xFF, gray, gray, gray);
}

}  // namespace tessarel::color_space
