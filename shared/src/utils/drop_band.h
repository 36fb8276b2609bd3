#pragma once

#include <optional>

namespace tessarel {

// How a list row splits into the drop bands of a drag: an upper and a lower band of `fraction` of the row's height
// within [minimum, maximum], and, when `minimumMiddle` is set, never so tall that the middle band is thinner than
// that. Each list gives its own parameters; the rule is this one.
struct DropBandRule {
  double fraction = 0.25;
  double minimum = 24;
  double maximum = 44;
  double minimumMiddle = 0;
};

enum class DropBand { upper, middle, lower };

// The height of the upper and of the lower band of a row `height` high.
[[nodiscard]] double dropBandHeight(double height, const DropBandRule& rule);
// The band a pointer `y` px below the row's top falls in: up to the band height the upper one, from the height less
// it the lower one (the upper one winning where they overlap), the middle between. A row not laid out yet (no height,
// or none above zero) is all middle.
[[nodiscard]] DropBand dropBandAt(std::optional<double> height, double y, const DropBandRule& rule);

}  // namespace tessarel
