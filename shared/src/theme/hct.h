#pragma once

#include "shared/src/theme/color.h"

namespace tessarel {

// Hue and chroma of CAM16 with CIELAB L* as tone: the space in which tonal palettes are laid out.
struct Hct {
  double hue = 0;
  double chroma = 0;
  double tone = 0;

  [[nodiscard]] static Hct fromColor(Color color);

  // The sRGB colour of this hue and tone with the chroma asked for, or with the largest chroma that
  // sRGB holds at that hue and tone when the asked one lies outside it.
  [[nodiscard]] static Color solve(double hue, double chroma, double tone);
};

}  // namespace tessarel
