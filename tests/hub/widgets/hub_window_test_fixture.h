#pragma once

// The frame of the hub widgets' window tests: a signed-in user's container against the fake backend and a real
// window whose overlay holds the view, as the module shows its views, with lookups by widget name.

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <string>

#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::test {

class HubWindowTest : protected tessarel::test::GtkFirst, public tessarel::test::SignedInBackendTest {
 protected:
  void show(Gtk::Widget& content, int width = 1280, int height = 800) {
    overlay_.add(content);
    window_.add(overlay_);
    window_.set_default_size(width, height);
    window_.show_all();
    tessarel::test::pumpEvents();
    tessarel::test::runLoopUntil([this, width] { return overlay_.get_allocated_width() >= width - 1; });
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return tessarel::test::findWidgetAs<T>(window_, name);
  }
  std::string text(const std::string& name) {
    auto* label = find<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "(none)";
  }
  // Clicks the button of that name; false when there is none.
  bool press(const std::string& name) {
    auto* button = find<Gtk::Button>(name);
    if (!button) return false;
    button->clicked();
    tessarel::test::pumpEvents();
    return true;
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
};

}  // namespace cadix::test
