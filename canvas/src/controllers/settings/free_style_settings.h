#pragma once

#include <string>

#include "shared/src/theme/color.h"

namespace tessarel {

// What a drag on the canvas does when no shape factory is set: nothing, a coloured stroke, or an eraser stroke.
enum class FreeStyleMode { none, draw, erase };

// "FreeStyleMode.erase".
[[nodiscard]] std::string toString(FreeStyleMode mode);

struct FreeStyleSettings {
  FreeStyleMode mode = FreeStyleMode::none;
  Color color = kBlack;    // of new strokes
  double strokeWidth = 3;  // of new strokes and eraser strokes
};

}  // namespace tessarel
