#pragma once

// A real GTK window with the root's overlay, in which the workspace dialogs open and are found by widget name.

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

class DialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    open(1280, 900);
  }
  void TearDown() override {
    window_.reset();
    pumpEvents();
  }
  void open(int width, int height) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    screen_ = Gtk::make_managed<Gtk::Box>();
    screen_->set_size_request(width, height);
    root->add(*screen_);
    window_->add(*root);
    window_->show_all();
    ASSERT_TRUE(waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  // Shown, and drawn once: what the tests read of its size is laid out.
  bool shows(const std::string& name) {
    pumpEvents();
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped() && waitForPaintedFrame(*widget);
  }
  std::string text(const std::string& name) {
    auto* label = findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "";
  }
  // The colour of the first span of the label's markup, as Color::css() writes it.
  std::string colourOf(const std::string& name) {
    auto* label = findWidgetAs<Gtk::Label>(*window_, name);
    if (!label) return "";
    const std::string markup = label->get_label();
    const auto at = markup.find("foreground=\"");
    if (at == std::string::npos) return "";
    return markup.substr(at + 12, markup.find('"', at + 12) - at - 12);
  }
  bool press(const std::string& name) {
    auto* button = findWidgetAs<Gtk::Button>(*window_, name);
    if (!button) return false;
    button->clicked();
    pumpEvents();
    return true;
  }
  // Swaps the screen's theme to the other brightness for the test's rest; restored at the end.
  struct ThemeSwap {
    ThemeInputs before;
    explicit ThemeSwap(Brightness brightness) : before(ThemeStyleProvider::screenSheet()->inputs) {
      ThemeInputs next = before;
      next.brightness = brightness;
      static_cast<void>(ThemeStyleProvider::applyToScreen(next));
      pumpEvents();
    }
    ~ThemeSwap() {
      static_cast<void>(ThemeStyleProvider::applyToScreen(before));
      pumpEvents();
    }
  };

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* screen_ = nullptr;
};

// How a label's markup names `color`.
inline std::string cssOf(Color color) { return color.withOpacity(1).css(); }

}  // namespace tessarel::test
