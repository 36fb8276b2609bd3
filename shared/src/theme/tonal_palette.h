#pragma once

#include "shared/src/theme/color.h"

namespace tessarel {

// The colours of one hue and chroma across tones 0 (black) to 100 (white).
struct TonalPalette {
  double hue = 0;
  double chroma = 0;

  [[nodiscard]] Color tone(double tone) const;
};

}  // namespace tessarel
