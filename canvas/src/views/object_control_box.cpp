/*
 * Describes the eight handles around a selected object and draws one of them. The table gives each
 * handle its shape, drag kind, direction and cursor, and callers pass the shape back to paint with
 * a fill they choose, such as the pressed colour.
 */
#include "canvas/src/views/object_control_box.h"

#include <array>
#include <cmath>
#include <numbers>

#include "canvas/src/controllers/helpers/border_box_shadow.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// Rows follow the control numbers, and the index is not checked, so control must be 0 to 7. The
// bottom-left corner is mirrored because scaling reads x alone: a drag of 10 to the left arrives
// as -10 and has to count as growth.
const ObjectControlBox::Spec& ObjectControlBox::spec(int control) {
  static const std::array<Spec, kControlCount> kSpecs{{
      {Shape::square, Drag::scale, true, "nw-resize"},
      {Shape::square, Drag::scale, true, "sw-resize"},
      {Shape::circle, Drag::rotate, false, "grab"},
      {Shape::square, Drag::scale, false, "se-resize"},
      {Shape::square, Drag::resizeHeight, true, "n-resize"},
      {Shape::square, Drag::resizeHeight, false, "s-resize"},
      {Shape::square, Drag::resizeWidth, true, "w-resize"},
      {Shape::square, Drag::resizeWidth, false, "e-resize"},
  }};
  return kSpecs[static_cast<std::size_t>(control)];
}

Color ObjectControlBox::pressedColor(const ThemeData& theme) {
  // The theme made from light brightness alone, which the application shows before any preference is read. The
  // theme has no equality of its own; these fields are what its builder derives from its three inputs.
  static const ThemeData kDefaultLight = AppTheme::build(std::nullopt, Brightness::light, kDefaultAppStyle, 1.0);
  const bool isDefault = theme.brightness == kDefaultLight.brightness && theme.style == kDefaultLight.style &&
                         theme.colorScheme.primary == kDefaultLight.colorScheme.primary &&
                         theme.colorScheme.secondary == kDefaultLight.colorScheme.secondary &&
                         theme.colorScheme.surface == kDefaultLight.colorScheme.surface;
  return isDefault ? Color{0xFF2196F3} : theme.colorScheme.secondary;
}

// The shadow comes first so that the fill covers it. A circle takes its radius from the width, so
// box should be square: one from 10 to 20 gives radius 5.
void ObjectControlBox::paint(cairo_t* cr, const Rect2D& box, Shape shape, Color fill) {
  BorderBoxShadow shadow;
  shadow.color = kBlack;
  shadow.blurRadius = 2;
  shadow.paint(cr, box, shape == Shape::circle);
  cairo_save(cr);
  cairo_new_path(cr);
  if (shape == Shape::circle) {
    cairo_arc(cr, (box.left + box.right) / 2, (box.top + box.bottom) / 2, (box.right - box.left) / 2, 0,
              2 * std::numbers::pi);
  } else {
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  }
  cairo_set_source_rgba(cr, fill.red() / 255.0, fill.green() / 255.0, fill.blue() / 255.0, fill.opacity());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace tessarel
