#pragma once

#include <optional>
#include <vector>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct BoxShadow {
  Color color;
  double offsetX = 0, offsetY = 0;  // y grows downwards
  double blurRadius = 0;
  double spreadRadius = 0;

  friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

struct BoxBorder {
  Color color;
  double width = 1;

  friend bool operator==(const BoxBorder&, const BoxBorder&) = default;
};

// What a box is painted with: fill, border, corners and shadows, or a circle.
struct BoxDecoration {
  Color color = kTransparent;
  std::optional<BoxBorder> border;
  BorderRadius radius;
  std::vector<BoxShadow> shadows;
  bool circle = false;

  friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};

}  // namespace tessarel
