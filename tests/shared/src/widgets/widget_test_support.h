#pragma once

// What the shared views' tests share: GTK up before a fixture's widgets are made, pointer clicks delivered to a
// widget, the toplevel windows a view opens and the texts a view shows.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/src/theme/app_theme.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

struct GtkFirst {
  bool gtkReady = ensureGtk();
};

// The PNG file of a plain image of that size.
inline std::vector<std::uint8_t> pngBytes(int width, int height) {
  Glib::RefPtr<Gdk::Pixbuf> image = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, width, height);
  image->fill(0x3366CCFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  image->save_to_buffer(buffer, size, "png");
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  return bytes;
}

inline const ThemeData& lightTheme() {
  static const ThemeData theme = AppTheme::build(std::nullopt, Brightness::light, AppStyle::cupertino, 1.0);
  return theme;
}

// One event of the first button at (x, y) of the widget, as GTK delivers it.
inline void sendButtonEvent(Gtk::Widget& widget, GdkEventType type, double x, double y) {
  GdkEvent* event = gdk_event_new(type);
  GdkWindow* window = widget.get_window() ? widget.get_window()->gobj() : nullptr;
  event->button.window = window ? GDK_WINDOW(g_object_ref(window)) : nullptr;
  event->button.button = 1;
  event->button.x = x;
  event->button.y = y;
  event->button.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

// A press and release of the first button at (x, y) of the widget, as GTK delivers them.
inline void clickAt(Gtk::Widget& widget, double x = 2, double y = 2) {
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) sendButtonEvent(widget, type, x, y);
  pumpEvents();
}

// The second press of a double click at (x, y), as GTK delivers it after the first click.
inline void doubleClickAt(Gtk::Widget& widget, double x, double y) {
  sendButtonEvent(widget, GDK_2BUTTON_PRESS, x, y);
  pumpEvents();
}

// The shown toplevel window of that name, or null.
inline Gtk::Window* findToplevel(const std::string& name) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->get_name() == name && window->get_visible()) return window;
  }
  return nullptr;
}

// The texts of the labels under `root` (itself included), in tree order, the empty ones left out; none for null.
inline std::vector<std::string> labelTextsUnder(Gtk::Widget* root) {
  std::vector<std::string> texts;
  if (!root) return texts;
  if (auto* label = dynamic_cast<Gtk::Label*>(root); label && !label->get_text().empty()) {
    texts.emplace_back(label->get_text());
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(root)) {
    for (Gtk::Widget* child : container->get_children()) {
      for (std::string& text : labelTextsUnder(child)) texts.push_back(std::move(text));
    }
  }
  return texts;
}

// Whether `texts` holds `text` whole.
inline bool labelTextsHold(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace tessarel::test
