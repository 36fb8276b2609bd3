#pragma once

// The window the document views' tests show a view in: an overlay (for the views' dialogs) in a toplevel, and the
// look-ups by widget name the tests read it with.

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

struct DocumentWindow {
  // A new window of that size whose overlay holds `content`.
  void openWindow(Gtk::Widget& content, int width, int height) {
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(content);
    window_->add(*overlay_);
    window_->set_default_size(width, height);
    window_->show_all();
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    return window_ ? findWidgetAs<T>(*window_, name) : nullptr;
  }
  std::string labelText(const std::string& name) {
    auto* label = find<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "(missing)";
  }
  void click(const std::string& name) {
    auto* button = find<Gtk::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    pumpEvents();
  }
  static std::vector<std::string> itemNames(Gtk::Menu* menu) {
    std::vector<std::string> names;
    if (menu) {
      for (Gtk::Widget* child : menu->get_children()) names.push_back(child->get_name());
    }
    return names;
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
};

}  // namespace tessarel::test
