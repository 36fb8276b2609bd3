/*
 * Finds the image view under a drag and passes it the hover state and the dropped files. Steps
 * arrive through the subscription in route(), which looks up the widget with targetAt() and moves
 * the highlight with hover(). hovered_ is the only state that changes between steps, and a destroy
 * callback clears it if the widget goes first.
 */
#include "app/screens/assessments/widgets/image_views/desktop_image_drop_router.h"

#include <gtkmm/container.h>

#include "shared/src/widgets/desktop_image_drop_target.h"

namespace tessarel {

namespace {

// Whether the point, in `from`'s coordinates, lies in `widget`'s area.
bool holds(Gtk::Widget& from, Gtk::Widget& widget, double x, double y) {
  int localX = 0;
  int localY = 0;
  // Fails when either widget is not realized or they have no common ancestor; the point then
  // counts as outside.
  if (!from.translate_coordinates(widget, static_cast<int>(x), static_cast<int>(y), localX, localY)) return false;
  return localX >= 0 && localY >= 0 && localX < widget.get_allocated_width() && localY < widget.get_allocated_height();
}

}  // namespace

DesktopImageDropRouter::DesktopImageDropRouter(platform::DesktopDropClient& client, GtkWidget* view)
    : view_(view), events_(client.events().listen([this](const platform::DropEvent& event) { route(event); })) {}

// Ends the hover and takes back the destroy callback, which would otherwise be called with a
// router that is gone.
DesktopImageDropRouter::~DesktopImageDropRouter() { hover(nullptr); }

void DesktopImageDropRouter::route(const platform::DropEvent& event) {
  using Kind = platform::DropEvent::Kind;
  if (event.kind == Kind::exited) {
    hover(nullptr);
    return;
  }
  Gtk::Widget* target = targetAt(event.x, event.y);
  if (event.kind != Kind::dropped) {
    hover(target);
    return;
  }
  // A drop ends the drag, so the highlight goes before the files are handed over.
  hover(nullptr);
  if (target && !event.paths.empty()) dynamic_cast<DesktopImageDropTarget*>(target)->handleDroppedFiles(event.paths);
}

Gtk::Widget* DesktopImageDropRouter::targetAt(double x, double y) {
  Gtk::Widget* view = Glib::wrap(view_);
  Gtk::Widget* found = nullptr;
  Gtk::Widget* widget = view;
  // Down the shown widgets that hold the point, the innermost target winning; the last child drawn is on top.
  while (widget) {
    if (dynamic_cast<DesktopImageDropTarget*>(widget)) found = widget;
    auto* container = dynamic_cast<Gtk::Container*>(widget);
    Gtk::Widget* next = nullptr;
    if (container) {
      for (Gtk::Widget* child : container->get_children()) {
        // No break: a later child that also holds the point replaces an earlier one.
        if (child->get_mapped() && holds(*view, *child, x, y)) next = child;
      }
    }
    widget = next;
  }
  return found;
}

void DesktopImageDropRouter::hover(Gtk::Widget* target) {
  if (target == hovered_) {
    if (target) dynamic_cast<DesktopImageDropTarget*>(target)->setDragging(true);
    return;
  }
  if (hovered_) {
    // The callback has to leave the old target together with the hover, or that widget's end would
    // clear hovered_ while another one is hovered.
    hovered_->remove_destroy_notify_callback(this);
    dynamic_cast<DesktopImageDropTarget*>(hovered_)->setDragging(false);
  }
  hovered_ = target;
  if (hovered_) {
    hovered_->add_destroy_notify_callback(this, &DesktopImageDropRouter::forget);
    dynamic_cast<DesktopImageDropTarget*>(hovered_)->setDragging(true);
  }
}

void* DesktopImageDropRouter::forget(void* router) {
  static_cast<DesktopImageDropRouter*>(router)->hovered_ = nullptr;
  return nullptr;
}

void routeDesktopImageDrops(platform::DesktopDropClient& client, GtkWidget* view) {
  static auto* router = new DesktopImageDropRouter(client, view);  // never destroyed, as the client it listens to
  (void)router;
}

}  // namespace tessarel
