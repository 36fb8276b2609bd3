/*
 * Finds the controller scope for a widget by climbing its parents to the nearest canvas.
 */
#include "canvas/src/views/painter_controller_widget.h"

#include <gtkmm/container.h>
#include <gtkmm/widget.h>

namespace tessarel {

PainterControllerScope& PainterControllerWidget::of(const Gtk::Widget& context) {
  return PainterControllerScope::of(WidgetControllerContext(context));
}

PainterControllerScope* WidgetControllerContext::findControllerScope() const {
  for (const Gtk::Widget* widget = &widget_; widget; widget = widget->get_parent()) {
    // A cross-cast: the two classes are unrelated, and only an object deriving from both, like the
    // canvas, passes.
    if (const auto* scope = dynamic_cast<const PainterControllerWidget*>(widget)) {
      return &const_cast<PainterControllerWidget*>(scope)->scope();
    }
  }
  return nullptr;
}

}  // namespace tessarel
