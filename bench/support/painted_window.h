#pragma once

// A window the benchmarks of views show and paint by hand: laid out, its pending events run, and drawn once into an
// image surface, so that a frame's cost is measured without waiting on the display's frame clock, and each frame is
// painted once, as the application paints it.

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <functional>

#include "shared/src/theme/theme_style_provider.h"

namespace tessarel::bench {

// GTK and the application's theme, once; false without a display.
inline bool gtkReady() {
  static const bool ready = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    ThemeStyleProvider::applyToScreen({});
    return true;
  }();
  return ready;
}

struct PaintedWindow {
  Gtk::Window window;
  Cairo::RefPtr<Cairo::ImageSurface> surface;

  PaintedWindow(int width, int height) : surface(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height)) {
    window.set_default_size(width, height);
    window.resize(width, height);
  }
  static void pump() {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
  // Lays out what is pending (then what `settle` asks for, say a list's own layout) and paints the window once.
  void frame(const std::function<void()>& settle = {}) {
    holdClockPaints();
    window.check_resize();
    pump();
    if (settle) settle();
    // What the pending events changed (a rebuild run from an idle) is laid out too: GTK draws nothing of a window
    // whose allocation is due.
    window.check_resize();
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
  }

 private:
  // While the loop runs, the frame clock would paint what a change invalidated as well: a second paint of the same
  // frame, which the application never makes. Holding the window's updates leaves the one paint by hand.
  void holdClockPaints() {
    if (held_ || !window.get_window()) return;
    window.get_window()->freeze_updates();
    held_ = true;
  }
  bool held_ = false;
};

}  // namespace tessarel::bench
