/*
 * Keeps a GObject weak pointer in a shared Core, so that get() needs only a null check before
 * wrapping the widget.
 */
#include "app/widgets/navigation/widget_watch.h"

#include <gtkmm/widget.h>

namespace tessarel {

struct WidgetWatch::Core {
  GtkWidget* widget = nullptr;

  explicit Core(GtkWidget* watched) : widget(watched) {
    // GObject stores the address of this very field, so a Core must stay where it was made; hence
    // no copying.
    g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
  }
  ~Core() {
    // Without this, GObject would later write null into freed memory.
    if (widget) g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
  }
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
};

WidgetWatch::WidgetWatch(Gtk::Widget& widget) : core_(std::make_shared<Core>(widget.gobj())) {}

Gtk::Widget* WidgetWatch::get() const { return core_->widget ? Glib::wrap(core_->widget) : nullptr; }

}  // namespace tessarel
