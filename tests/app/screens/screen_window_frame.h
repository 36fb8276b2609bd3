#pragma once

// The screens' window tests: a screen in a real window over an overlay (so its toasts show), against the
// fake backend, driven and read by widget name.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

class ScreenWindowTest : public ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    pumpEvents();
  }

  // `screen` shown in a new window `width` wide, settled.
  template <class S>
  S& mount(int width, S* screen) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1000);
    screen_ = screen;
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    settle();
    return *screen;
  }
  void settle() {
    for (int turn = 0; turn < 6; ++turn) {
      runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)waitForPaintedFrame(*screen_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return findWidgetByName(*screen_, name); }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : "<none>";
  }
  [[nodiscard]] bool sensitive(const std::string& name) const {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_sensitive();
  }
  void click(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Widget* screen_ = nullptr;
};

}  // namespace tessarel::test
