#pragma once

#include <cairo.h>

#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct ThemeData;

// The control handles of a selected object: 0 to 3 outside its corners (top-left, bottom-left, top-right,
// bottom-right), 4 to 7 outside the middles of its sides (top, bottom, left, right).
class ObjectControlBox {
 public:
  static constexpr int kControlCount = 8;
  static constexpr int kRotationControl = 2;

  enum class Shape { square, circle };
  enum class Drag { scale, rotate, resizeHeight, resizeWidth };

  struct Spec {
    Shape shape;
    Drag drag;
    // Whether the pointer coordinate the control uses is negated (the controls on the top and left).
    bool mirrored;
    // The mouse cursor's name.
    const char* cursor;
  };

  [[nodiscard]] static const Spec& spec(int control);

  // The fill of a pressed control: the scheme's secondary colour, blue on the default light theme.
  [[nodiscard]] static Color pressedColor(const ThemeData& theme);

  // One handle filling `box`: its black shadow, blurred by 2, then its fill.
  static void paint(cairo_t* cr, const Rect2D& box, Shape shape, Color fill);
};

}  // namespace tessarel
