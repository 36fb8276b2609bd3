#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/controllers/helpers/canvas_surface_key.h"
#include "canvas/src/views/canvas_navigator.h"
#include "canvas/src/views/canvas_pointer_event.h"
#include "canvas/src/views/painter_controller_widget.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/stream.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

class CanvasPointerRouter;
class FreeStyleWidget;
class ObjectWidget;
class PainterCanvasNotification;
class ShapeWidget;
class TextWidget;

// The drawing canvas: a surface painting the controller's drawables (with the selected object's frame and handles)
// under the controller's view transformation, and the four input layers over it, outermost first: free style, text,
// shape, objects. A host lays it over an image and owns the controller, which it keeps alive while the canvas shows
// it. A change of the controller's value queues one redraw. The layers report up a chain of notifications; the
// canvas page's listener (onNotification) ends every one and tells the host of created drawables and of deleted
// ones. The text editor is a page above the canvas page on the canvas's navigator, outside that listener: what it
// removes or edits reaches the host through onDrawableDeleted and onDrawableEdited directly, so the host saves it.
// Main loop only; what the canvas started ends with it.
class PainterCanvas : public Gtk::Overlay, public PainterControllerWidget, private CanvasSurface {
 public:
  struct Callbacks {
    // A finished stroke, eraser stroke or shape.
    std::function<void(const DrawablePtr&)> onDrawableCreated;
    // A text the editor removed.
    std::function<void(const DrawablePtr&)> onDrawableDeleted;
    // A text the editor stored edited: the new drawable.
    std::function<void(const DrawablePtr&)> onDrawableEdited;
  };

  PainterCanvas(PainterController& controller, Callbacks callbacks);
  ~PainterCanvas() override;

  // The host's rebuild: the layers read the controller again only when it is another one.
  void setController(PainterController& controller);

  // The canvas page's listener: tells the host of created and deleted drawables and ends every notification.
  bool onNotification(const PainterCanvasNotification& notification);

  [[nodiscard]] Gtk::DrawingArea& surface() { return surface_; }
  [[nodiscard]] CanvasNavigator& navigator() { return navigator_; }
  [[nodiscard]] FreeStyleWidget& freeStyleLayer() { return *freeStyle_; }
  [[nodiscard]] TextWidget& textLayer() { return *text_; }
  [[nodiscard]] ShapeWidget& shapeLayer() { return *shape_; }
  [[nodiscard]] ObjectWidget& objectLayer() { return *objects_; }
  // The name of the mouse cursor the surface shows; empty for the default.
  [[nodiscard]] const std::string& cursorName() const { return cursorName_; }

 private:
  [[nodiscard]] Size2D surfaceSize() const override;
  [[nodiscard]] Point2D surfaceOrigin() const override;

  [[nodiscard]] PainterController& controller() { return scope().controller(); }
  // Listens to the scope's controller and gives it the surface, leaving the one followed before.
  void follow();
  void valueChanged();
  void rebuild();
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);
  bool onEvent(GdkEvent* event);
  void pointer(CanvasPointerPhase phase, int pointer, CanvasPointerKind kind, double x, double y);
  void showCursor(Point2D canvasPoint);
  void onPageNotification(const PainterCanvasNotification& notification);
  [[nodiscard]] Point2D toCanvas(double x, double y) const;

  Callbacks callbacks_;
  Gtk::DrawingArea surface_;
  WidgetControllerContext context_{surface_};
  CanvasNavigator navigator_{*this};
  std::unique_ptr<FreeStyleWidget> freeStyle_;
  std::unique_ptr<TextWidget> text_;
  std::unique_ptr<ShapeWidget> shape_;
  std::unique_ptr<ObjectWidget> objects_;
  std::unique_ptr<CanvasPointerRouter> router_;
  // Keeps frames coming while a fade or a colour change runs.
  FrameAnimation ticker_;

  PainterController* followed_ = nullptr;
  platform::Subscription valueListener_;
  platform::Subscription dependant_;
  std::optional<guint> mouseButton_;
  std::map<GdkEventSequence*, int> touches_;
  int nextTouch_ = 1;
  std::string cursorName_;
  platform::CancellationScope work_;
};

}  // namespace tessarel
