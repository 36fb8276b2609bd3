/*
 * Looks a colour up in the palette by exact value, so a different alpha also gives "Color".
 */
#include "app/services/measurement/measurement_color_palette.h"

#include <algorithm>

namespace tessarel {

std::string measurementColorName(Color color) {
  const auto* found = std::ranges::find(kMeasurementColorPalette, color, &MeasurementColor::color);
  return found == kMeasurementColorPalette.end() ? "Color" : found->name;
}

}  // namespace tessarel
