#pragma once

#include <gtkmm/widget.h>

#include "platform/async/stream.h"
#include "platform/channels/desktop_drop_client.h"

namespace tessarel {

class DesktopImageDropTarget;

// Hands the drag-and-drop plugin's steps, which come in `view`'s coordinates, to the image view under the pointer:
// the innermost shown DesktopImageDropTarget whose area holds the point is told that files hover it (and the one
// before that they left), and gets the local paths of a drop. A drop elsewhere is left alone. Main loop only; the
// client and the view outlive it. The view is reached through the toolkit's wrapper only when a step comes, so that
// start-up may make the router before the wrappers exist.
class DesktopImageDropRouter {
 public:
  DesktopImageDropRouter(platform::DesktopDropClient& client, GtkWidget* view);
  ~DesktopImageDropRouter();
  DesktopImageDropRouter(const DesktopImageDropRouter&) = delete;
  DesktopImageDropRouter& operator=(const DesktopImageDropRouter&) = delete;

  // One step of a drag.
  void route(const platform::DropEvent& event);

 private:
  [[nodiscard]] Gtk::Widget* targetAt(double x, double y);
  void hover(Gtk::Widget* target);
  static void* forget(void* router);

  GtkWidget* view_;
  // The target told last that files hover it; cleared when it goes.
  Gtk::Widget* hovered_ = nullptr;
  platform::Subscription events_;
};

// The one router of the application's view, made by start-up and kept for the process.
void routeDesktopImageDrops(platform::DesktopDropClient& client, GtkWidget* view);

}  // namespace tessarel
