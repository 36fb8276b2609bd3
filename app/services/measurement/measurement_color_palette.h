#pragma once

#include <array>
#include <string>

#include "shared/src/theme/color.h"

namespace tessarel {

struct MeasurementColor {
  Color color;
  const char* name;
};

// The colours measurements are drawn in, in the order the colour menus offer them; the first is the start colour.
inline constexpr std::array<MeasurementColor, 8> kMeasurementColorPalette{{
    {Color{0xFFF44336}, "Red"},
    {Color{0xFF2196F3}, "Blue"},
    {Color{0xFF4CAF50}, "Green"},
    {Color{0xFFFF9800}, "Orange"},
    {Color{0xFF9C27B0}, "Purple"},
    {Color{0xFFFFEB3B}, "Yellow"},
    {Color{0xFFE91E63}, "Pink"},
    {Color{0xFF009688}, "Teal"},
}};

// The palette name of the colour's ARGB value; "Color" for any colour outside the palette.
[[nodiscard]] std::string measurementColorName(Color color);

}  // namespace tessarel
