#pragma once

// The window the document views' tests show a view in: an overlay (for the views' dialogs) in a toplevel, and the
// look-ups by widget name the tests read it with.

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

struct DocumentWindow {
  // A stored object whose bytes are already held, so that loading it touches no storage.
  static std::shared_ptr<S3Object> storedObject(const std::string& key, std::vector<std::uint8_t> bytes) {
    auto object = std::make_shared<S3Object>(key, "bucket", key);
    object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
    return object;
  }
  static std::shared_ptr<AssessmentFile> assessmentFile(std::string id, std::optional<std::string> name,
                                                        std::shared_ptr<S3Object> object = nullptr) {
    return std::make_shared<AssessmentFile>(std::move(object), std::move(id), std::move(name));
  }

  // A new window of that size whose overlay holds `content`.
  void openWindow(Gtk::Widget& content, int width, int height) {
    window_ = std::make_unique<Gtk::Window>();
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(content);
    window_->add(*overlay_);
    window_->set_default_size(width, height);
    window_->show_all();
  }
  // `view` held to exactly `columnWidth` beside a filler, in a window 200 wider.
  void openInColumn(Gtk::Widget& view, int columnWidth, int height) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    view.set_size_request(columnWidth, -1);
    row->pack_start(view, Gtk::PACK_SHRINK);
    row->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_EXPAND_WIDGET);
    openWindow(*row, columnWidth + 200, height);
  }
  // Takes `view` out of the window, then lets both go.
  template <class T>
  void closeWindow(std::unique_ptr<T>& view) {
    if (view && overlay_) overlay_->remove();
    view.reset();
    window_.reset();
  }
  // Two painted frames of `view` with what they queued run, so that a layout switched after the first is drawn.
  static void settle(Gtk::Widget& view) {
    ASSERT_TRUE(waitForPaintedFrame(view));
    pumpEvents();
    ASSERT_TRUE(waitForPaintedFrame(view));
    pumpEvents();
  }
  static void activate(Gtk::Menu* menu, const std::string& name) {
    ASSERT_NE(menu, nullptr);
    for (Gtk::Widget* child : menu->get_children()) {
      if (child->get_name() == name) {
        static_cast<Gtk::MenuItem*>(child)->activate();
        pumpEvents();
        return;
      }
    }
    ADD_FAILURE() << "no item " << name;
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
