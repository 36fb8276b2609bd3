#pragma once

// A page under test in a window of its own, as the shell's page body holds it: over an overlay, where toasts and
// overlays of the page go.

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

// A shown window of `width` x `height` holding `screen` (managed; the window owns it from now on).
inline std::unique_ptr<Gtk::Window> showInWindow(Gtk::Widget& screen, int width, int height) {
  auto window = std::make_unique<Gtk::Window>();
  window->set_default_size(width, height);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(screen);
  window->add(*overlay);
  window->show_all();
  return window;
}

// The text of the label named `name` under `root`; "<none>" when there is no such label.
inline std::string labelTextOf(Gtk::Widget& root, const std::string& name) {
  auto* label = findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

}  // namespace tessarel::test
