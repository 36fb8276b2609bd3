#pragma once

#include <string>

namespace tessarel {

// The image viewer's button zoom: a factor from 0.5 to 4.0 in steps of 0.25, 1.0 at first. Each button press
// replaces whatever panning or gesture zoom was done with a pure scale anchored at the top-left corner. Pure.
struct ImageZoom {
  static constexpr double kStep = 0.25;
  static constexpr double kMin = 0.5;
  static constexpr double kMax = 4.0;

  double factor = 1.0;

  void zoomIn();
  void zoomOut();
  void reset() { factor = 1.0; }
  // The factor as a whole percentage, truncated: "100%", "125%", "50%".
  [[nodiscard]] std::string percentText() const;
};

}  // namespace tessarel
