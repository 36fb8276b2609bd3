#pragma once

namespace tessarel {

// A rectangle in fractions of an image's width (x) and height (y), origin at the top left.
struct CropRect {
  double left = 0, top = 0, right = 1, bottom = 1;

  [[nodiscard]] static constexpr CropRect whole() { return {0, 0, 1, 1}; }
  // Left and top edges inclusive, right and bottom exclusive.
  [[nodiscard]] constexpr bool contains(double x, double y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }

  friend constexpr bool operator==(const CropRect&, const CropRect&) = default;
};

}  // namespace tessarel
