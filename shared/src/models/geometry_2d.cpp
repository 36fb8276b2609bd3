/*
 * Points, rectangles and sizes are turned into JSON objects and back, and the distance between
 * points is measured. Readers first insist on an object, then on each number.
 */
#include "shared/src/models/geometry_2d.h"

#include <cmath>

namespace tessarel {

// hypot avoids overflow in the squares; offsets of 3 and 4 give 5.
double distanceBetween(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

Json pointJson(Point2D point) { return {{"x", point.x}, {"y", point.y}}; }

Json rectJson(const Rect2D& rect) {
  return {{"left", rect.left}, {"top", rect.top}, {"right", rect.right}, {"bottom", rect.bottom}};
}

Json sizeJson(Size2D size) { return {{"width", size.width}, {"height", size.height}}; }

Point2D pointFromJson(const Json& value, std::string_view what) {
  const Json& object = expectObject(value, what);
  return {requireDouble(object, "x"), requireDouble(object, "y")};
}

// The values fill the struct by position, so they must keep its member order; a swap would still
// compile.
Rect2D rectFromJson(const Json& value, std::string_view what) {
  const Json& object = expectObject(value, what);
  return {requireDouble(object, "left"), requireDouble(object, "top"), requireDouble(object, "right"),
          requireDouble(object, "bottom")};
}

Size2D sizeFromJson(const Json& value, std::string_view what) {
  const Json& object = expectObject(value, what);
  return {requireDouble(object, "width"), requireDouble(object, "height")};
}

}  // namespace tessarel
