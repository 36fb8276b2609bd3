/*
 * Sorts a pointer position within a list row into its upper, middle or lower band, dropBandAt
 * taking the band height from dropBandHeight.
 */
#include "shared/src/utils/drop_band.h"

#include <algorithm>

namespace tessarel {

double dropBandHeight(double height, const DropBandRule& rule) {
  const double band = std::clamp(rule.fraction * height, rule.minimum, rule.maximum);
  if (rule.minimumMiddle <= 0) return band;
  // With default limits, height 60 and minimumMiddle 30, the band of 24 shrinks to 15.
  return std::min(band, std::max(0.0, (height - rule.minimumMiddle) / 2));
}

DropBand dropBandAt(std::optional<double> height, double y, const DropBandRule& rule) {
  if (!height || *height <= 0) return DropBand::middle;
  const double band = dropBandHeight(*height, rule);
  if (y <= band) return DropBand::upper;
  if (y >= *height - band) return DropBand::lower;
  return DropBand::middle;
}

}  // namespace tessarel
