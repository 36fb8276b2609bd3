#pragma once

#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace Gtk {
class Widget;
}

namespace tessarel {

// Whether a widget still exists, for work that completes after it may have gone (a sign-out, a dialog's result):
// GObject clears the watch when the widget is finalised. Copies share one watch. Main loop only.
class WidgetWatch {
 public:
  explicit WidgetWatch(Gtk::Widget& widget);

  // The widget, or null once it has gone.
  [[nodiscard]] Gtk::Widget* get() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace tessarel
