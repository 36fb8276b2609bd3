#pragma once

#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// Plain geometry values of real numbers, with their JSON forms. Annotations hold them normalised to the image
// (0 at the left or top edge, 1 at the right or bottom edge).

struct Point2D {
  double x = 0;
  double y = 0;
  bool operator==(const Point2D&) const = default;
};

// The straight-line distance from `a` to `b`.
[[nodiscard]] double distanceBetween(Point2D a, Point2D b);

// No ordering of the edges is enforced.
struct Rect2D {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool operator==(const Rect2D&) const = default;
};

struct Size2D {
  double width = 0;
  double height = 0;
  bool operator==(const Size2D&) const = default;
};

// {"x", "y"}, {"left", "top", "right", "bottom"} and {"width", "height"}, every value a real.
[[nodiscard]] Json pointJson(Point2D point);
[[nodiscard]] Json rectJson(const Rect2D& rect);
[[nodiscard]] Json sizeJson(Size2D size);

// From an object whose values are any JSON numbers; a missing or non-number value throws JsonTypeError, as
// does `value` when it is no object (`what` names it then).
[[nodiscard]] Point2D pointFromJson(const Json& value, std::string_view what);
[[nodiscard]] Rect2D rectFromJson(const Json& value, std::string_view what);
[[nodiscard]] Size2D sizeFromJson(const Json& value, std::string_view what);

}  // namespace tessarel
