#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// A window with an overlay (for toasts) that shows one viewer at a time at a given size.
class ViewerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The image cache is process-wide: no test sees the pictures of another.
    SharedS3ImageCache::clear();
    window_.add(overlay_);
  }

  void TearDown() override {
    window_.hide();
    SharedS3ImageCache::clear();
  }

  // Shows `view` filling the window at `width` × `height` and waits for it to be drawn.
  template <class View>
  View& show(View& view, int width = 1280, int height = 800) {
    if (Gtk::Widget* child = overlay_.get_child()) overlay_.remove();
    overlay_.add(view);
    window_.set_default_size(width, height);
    window_.resize(width, height);
    window_.show_all();
    settle();
    EXPECT_TRUE(runLoopUntil([&] { return window_.get_allocated_width() == width; }, std::chrono::seconds(3)));
    settle();
    return view;
  }

  void settle() {
    pumpEvents();
    if (window_.get_mapped()) (void)waitForPaintedFrame(window_);
    pumpEvents();
  }

  Gtk::Widget* find(const std::string& name) { return findWidgetByName(window_, name); }
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : std::string();
  }
  std::string toastText() { return textOf("toast_text"); }

  // The shown labels' texts below `root` (icon names too), in tree order.
  static std::vector<std::string> textsIn(Gtk::Widget& root) {
    std::vector<std::string> texts;
    collect(root, texts);
    return texts;
  }

  bool gtk_ = ensureGtk();
  Gtk::Window window_;
  Gtk::Overlay overlay_;

 private:
  static void collect(Gtk::Widget& widget, std::vector<std::string>& texts) {
    if (!widget.get_visible() || !widget.get_child_visible()) return;
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      if (!label->get_text().empty()) texts.push_back(label->get_text());
    }
    if (auto* stack = dynamic_cast<Gtk::Stack*>(&widget)) {
      if (Gtk::Widget* visible = stack->get_visible_child()) collect(*visible, texts);
      return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child, texts);
    }
  }
};

}  // namespace tessarel::test
