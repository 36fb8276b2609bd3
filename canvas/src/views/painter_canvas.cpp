/*
 * Paints a controller's drawables on a GTK drawing area and feeds that area's mouse and touch
 * events to the input layers. Events come in surface coordinates, go through the inverse of the
 * view transformation and reach the router as canvas positions with a pointer id. Value changes
 * come back from the controller through valueChanged, which updates the free-style and object
 * layers and queues a draw. follow ties the canvas to one controller at a time and must run before
 * the layers look at a new one. Notifications travel the other way, from the layers to the host's
 * callbacks.
 */
#include "canvas/src/views/painter_canvas.h"

#include <gdkmm/cursor.h>

#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter.h"
#include "canvas/src/controllers/painter_controller.h"
#include "canvas/src/views/canvas_pointer_router.h"
#include "canvas/src/views/edit_text_widget.h"
#include "canvas/src/views/free_style_widget.h"
#include "canvas/src/views/object_control_box.h"
#include "canvas/src/views/object_widget.h"
#include "canvas/src/views/shape_widget.h"
#include "canvas/src/views/text_widget.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Matrix4 is read column by column: elements 0, 1, 4 and 5 are the linear part, 12 and 13 the
// translation; depth and perspective are dropped. With scale 2 and translation (10, 5), the point
// (3, 4) lands on (16, 13).
cairo_matrix_t affineOf(const Matrix4& matrix) {
  cairo_matrix_t affine;
  cairo_matrix_init(&affine, matrix[0], matrix[1], matrix[4], matrix[5], matrix[12], matrix[13]);
  return affine;
}

// Asks for the source device because the event's own device may be the master pointer, which
// merges several physical ones. An event without a source device counts as a mouse.
CanvasPointerKind kindOf(GdkEvent* event) {
  GdkDevice* device = gdk_event_get_source_device(event);
  switch (device ? gdk_device_get_source(device) : GDK_SOURCE_MOUSE) {
    case GDK_SOURCE_TOUCHSCREEN:
      return CanvasPointerKind::touch;
    case GDK_SOURCE_PEN:
    case GDK_SOURCE_ERASER:
      return CanvasPointerKind::stylus;
    default:
      return CanvasPointerKind::mouse;
  }
}

// Touches are numbered from 1 by nextTouch_, so the mouse's id does not meet a finger's.
constexpr int kMousePointer = 0;

}  // namespace

PainterCanvas::PainterCanvas(PainterController& controller, Callbacks callbacks)
    : PainterControllerWidget(controller),
      callbacks_(std::move(callbacks)),
      ticker_(surface_, ObjectWidget::kFadeDuration, [this](double) { surface_.queue_draw(); }) {
  set_name("painter_canvas");
  surface_.set_name("painter_canvas_surface");
  surface_.set_hexpand(true);
  surface_.set_vexpand(true);
  // A drawing area gets no button, motion or touch events unless they are asked for here.
  surface_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK);
  add(surface_);

  // The free-style layer lies outside the text layer; the shape and object layers inside it.
  const auto throughPage = [this](const PainterCanvasNotification& notification) { onNotification(notification); };
  // Reads text_ when a notification arrives, not when the lambda is made, so it may be written
  // before the text layer exists.
  const auto throughText = [this](const PainterCanvasNotification& notification) {
    if (!text_->onObjectDrawableNotification(notification)) onNotification(notification);
  };
  const auto redraw = [this] { rebuild(); };
  freeStyle_ = std::make_unique<FreeStyleWidget>(CanvasLayerHost{&context_, throughPage, redraw});
  text_ = std::make_unique<TextWidget>(
      CanvasLayerHost{&context_, throughPage, redraw}, navigator_,
      [this](const PainterCanvasNotification& notification) { onPageNotification(notification); });
  shape_ = std::make_unique<ShapeWidget>(CanvasLayerHost{&context_, throughText, redraw});
  objects_ = std::make_unique<ObjectWidget>(CanvasLayerHost{&context_, throughText, redraw});
  // Built last, since it takes references to three layers that must already exist.
  router_ = std::make_unique<CanvasPointerRouter>(*freeStyle_, *shape_, *objects_);

  surface_.signal_draw().connect(sigc::mem_fun(*this, &PainterCanvas::draw));
  surface_.signal_event().connect(sigc::mem_fun(*this, &PainterCanvas::onEvent));
  // Runs when the scope gets another controller. follow comes first so that followed_ and the
  // surface belong to the new controller before the layers look it up and valueChanged updates
  // them from it.
  dependant_ = scope().addDependant([this] {
    follow();
    freeStyle_->didChangeDependencies();
    shape_->didChangeDependencies();
    objects_->didChangeDependencies();
    valueChanged();
  });
  follow();
  followScreenTheme(*this, [this](const ThemeData& theme) {
    objects_->setPressedControlColor(ObjectControlBox::pressedColor(theme));
    surface_.queue_draw();
  });
  objects_->didUpdate();
}

// The controller belongs to the host and may live on, so the listeners are cancelled and the
// surface is detached before the members they use are destroyed.
PainterCanvas::~PainterCanvas() {
  work_.cancel();
  dependant_.cancel();
  valueListener_.cancel();
  if (followed_) followed_->canvasSurfaceKey().detach(*this);
}

void PainterCanvas::setController(PainterController& controller) { scope().setController(controller); }

// Leaves the previous controller before followed_ is overwritten, because its surface key can be
// reached only through the old pointer. On the first call followed_ is null and there is nothing
// to detach.
void PainterCanvas::follow() {
  valueListener_.cancel();
  if (followed_) followed_->canvasSurfaceKey().detach(*this);
  followed_ = &controller();
  valueListener_ = followed_->addListener([this] { valueChanged(); });
  followed_->canvasSurfaceKey().attach(*this);
}

// The layers take in the new value before the redraw is queued; several changes before the next
// frame still end in one draw.
void PainterCanvas::valueChanged() {
  freeStyle_->didUpdate();
  objects_->didUpdate();
  rebuild();
}

void PainterCanvas::rebuild() { surface_.queue_draw(); }

Size2D PainterCanvas::surfaceSize() const {
  return {static_cast<double>(surface_.get_allocated_width()), static_cast<double>(surface_.get_allocated_height())};
}

Point2D PainterCanvas::surfaceOrigin() const {
  int x = 0, y = 0;
  // get_toplevel returns the topmost ancestor even when it is no window, hence the second test;
  // outside a window the origin stays (0, 0).
  if (const Gtk::Widget* toplevel = surface_.get_toplevel(); toplevel && toplevel->get_is_toplevel()) {
    // GTK's translation reads both widgets only; gtkmm declares it non-const.
    const_cast<Gtk::DrawingArea&>(surface_).translate_coordinates(const_cast<Gtk::Widget&>(*toplevel), 0, 0, x, y);
  }
  return {static_cast<double>(x), static_cast<double>(y)};
}

// Undoes affineOf's mapping: with scale 2 and translation (10, 5), the surface point (16, 13)
// gives (3, 4). A transformation without an inverse, such as scale 0, leaves the point as it is.
Point2D PainterCanvas::toCanvas(double x, double y) const {
  cairo_matrix_t inverse = affineOf(followed_->viewTransform.value());
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return {x, y};
  cairo_matrix_transform_point(&inverse, &x, &y);
  return {x, y};
}

bool PainterCanvas::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* context = cr->cobj();
  const PainterControllerValue& value = controller().value();
  cairo_save(context);
  const cairo_matrix_t transform = affineOf(controller().viewTransform.value());
  // Multiplies onto the matrix GTK has already set instead of replacing it, so the widget's own
  // offset is kept.
  cairo_transform(context, &transform);
  Painter(value.background(), value.drawables()).paint(context, surfaceSize());
  // One time serves both painting and the animating test below, so the two agree on whether a fade
  // is over.
  const auto now = platform::Clock::current().now();
  objects_->paint(context, now);
  cairo_restore(context);
  // The ticker's frames queue draws, and a draw that still finds something fading after the ticker
  // has stopped starts it again.
  if (objects_->animating(now) && !ticker_.running()) ticker_.start();
  return true;
}

bool PainterCanvas::onEvent(GdkEvent* event) {
  switch (event->type) {
    case GDK_BUTTON_PRESS:
      // GTK also sends emulated mouse events for a touch; taking them would handle the finger
      // twice. While one button is held, further presses are swallowed, so the mouse is at most
      // one pointer.
      if (gdk_event_get_pointer_emulated(event) || mouseButton_) return true;
      mouseButton_ = event->button.button;
      pointer(CanvasPointerPhase::down, kMousePointer, kindOf(event), event->button.x, event->button.y);
      return true;
    case GDK_BUTTON_RELEASE:
      // An empty mouseButton_ is unequal to any button, so this drops a release without a press as
      // well as that of another button.
      if (gdk_event_get_pointer_emulated(event) || mouseButton_ != event->button.button) return true;
      mouseButton_.reset();
      pointer(CanvasPointerPhase::up, kMousePointer, kindOf(event), event->button.x, event->button.y);
      return true;
    case GDK_MOTION_NOTIFY:
      if (gdk_event_get_pointer_emulated(event)) return true;
      // Hovering moves only the cursor; the router hears of motion just while a button is held.
      if (mouseButton_)
        pointer(CanvasPointerPhase::move, kMousePointer, kindOf(event), event->motion.x, event->motion.y);
      showCursor(toCanvas(event->motion.x, event->motion.y));
      return true;
    // Once the grab is lost the release may never arrive, so the held pointer is cancelled. The
    // event carries no position, hence the zeros.
    case GDK_GRAB_BROKEN:
      if (mouseButton_) {
        mouseButton_.reset();
        pointer(CanvasPointerPhase::cancel, kMousePointer, CanvasPointerKind::mouse, 0, 0);
      }
      return false;
    case GDK_TOUCH_BEGIN: {
      // A fresh id for each touch keeps a sequence pointer that GDK uses again from being taken
      // for the earlier finger.
      const int id = nextTouch_++;
      touches_[event->touch.sequence] = id;
      pointer(CanvasPointerPhase::down, id, CanvasPointerKind::touch, event->touch.x, event->touch.y);
      return true;
    }
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL: {
      const auto found = touches_.find(event->touch.sequence);
      if (found == touches_.end()) return true;
      const int id = found->second;
      const CanvasPointerPhase phase = event->type == GDK_TOUCH_UPDATE ? CanvasPointerPhase::move
                                       : event->type == GDK_TOUCH_END  ? CanvasPointerPhase::up
                                                                       : CanvasPointerPhase::cancel;
      // The id was copied above, as erasing invalidates `found`; the touch is forgotten before the
      // router acts on its end.
      if (phase != CanvasPointerPhase::move) touches_.erase(found);
      pointer(phase, id, CanvasPointerKind::touch, event->touch.x, event->touch.y);
      return true;
    }
    default:
      return false;
  }
}

void PainterCanvas::pointer(CanvasPointerPhase phase, int pointer, CanvasPointerKind kind, double x, double y) {
  const Point2D position = toCanvas(x, y);
  router_->handle({.phase = phase, .pointer = pointer, .kind = kind, .position = position});
  // Asked after the router has handled the event, since that can change what lies under the
  // pointer or whether a gesture runs.
  showCursor(position);
}

void PainterCanvas::showCursor(Point2D canvasPoint) {
  const std::string name = router_->cursorAt(canvasPoint);
  // Motion events come in numbers, so the window's cursor is touched only when the name changes.
  if (name == cursorName_) return;
  cursorName_ = name;
  if (const auto window = surface_.get_window()) {
    window->set_cursor(name.empty() ? Glib::RefPtr<Gdk::Cursor>() : Gdk::Cursor::create(window->get_display(), name));
  }
}

bool PainterCanvas::onNotification(const PainterCanvasNotification& notification) {
  if (const auto* created = dynamic_cast<const DrawableCreatedNotification*>(&notification)) {
    if (callbacks_.onDrawableCreated) callbacks_.onDrawableCreated(created->drawable());
  } else if (const auto* deleted = dynamic_cast<const DrawableDeletedNotification*>(&notification)) {
    if (callbacks_.onDrawableDeleted) callbacks_.onDrawableDeleted(deleted->drawable());
  }
  // True for the kinds not handled above too: the chain ends here whether or not the host is told.
  return true;
}

void PainterCanvas::onPageNotification(const PainterCanvasNotification& notification) {
  if (const auto* deleted = dynamic_cast<const DrawableDeletedNotification*>(&notification)) {
    if (callbacks_.onDrawableDeleted) callbacks_.onDrawableDeleted(deleted->drawable());
  } else if (const auto* edited = dynamic_cast<const DrawableEditedNotification*>(&notification)) {
    if (callbacks_.onDrawableEdited) callbacks_.onDrawableEdited(edited->drawable());
  }
}

}  // namespace tessarel
