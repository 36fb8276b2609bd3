#pragma once

#include "canvas/src/controllers/painter_controller_scope.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The controller scope of a canvas view. The canvas is one, so that every widget inside it (its drawing surface,
// the text editor page) finds the controller by walking up the widget tree: PainterController::of with a
// WidgetControllerContext. Main loop only.
class PainterControllerWidget {
 public:
  explicit PainterControllerWidget(PainterController& controller) : scope_(controller) {}
  virtual ~PainterControllerWidget() = default;
  PainterControllerWidget(const PainterControllerWidget&) = delete;
  PainterControllerWidget& operator=(const PainterControllerWidget&) = delete;

  // The scope of the nearest canvas around `context`, the widget itself included; std::logic_error for a widget
  // outside every canvas.
  [[nodiscard]] static PainterControllerScope& of(const Gtk::Widget& context);

  [[nodiscard]] PainterControllerScope& scope() { return scope_; }

 private:
  PainterControllerScope scope_;
};

// A widget's place in the canvas: the nearest PainterControllerWidget up its widget tree. Holds the widget by
// reference; it must outlive the context.
class WidgetControllerContext final : public PainterControllerContext {
 public:
  explicit WidgetControllerContext(const Gtk::Widget& widget) : widget_(widget) {}

  [[nodiscard]] PainterControllerScope* findControllerScope() const override;

 private:
  const Gtk::Widget& widget_;
};

}  // namespace tessarel
