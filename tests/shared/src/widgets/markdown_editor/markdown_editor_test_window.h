#pragma once

// A real window that hosts a rich Markdown editor for the view tests, and the user's hands on it: keys through the
// toolkit's own event path, clicks on toolbar items, selections as a drag would leave them.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/editor_toolbar.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

class MarkdownEditorWindowTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    controller_.reset();
    pumpEvents();
  }

  // Shows an editor over `markdown` in a window `width` wide.
  void show(const std::string& markdown, int width = 900, bool editable = true,
            std::optional<double> height = std::nullopt) {
    controller_ = std::make_unique<MarkdownRichEditorController>(markdown);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 600);
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    page->property_margin() = 16;
    editor_ = Gtk::make_managed<MarkdownRichEditor>(*controller_, editable, height);
    page->pack_start(*editor_, true, true);
    window_->add(*page);
    window_->show_all();
    window_->present();
    ASSERT_TRUE(waitForPaintedFrame(*editor_));
    editor_->textView().grab_focus();
    pumpEvents();
  }

  // Takes the window's content out and destroys it, as a screen dropping a view does: a managed widget only taken out
  // of its container lives on, and keeps following the theme over a controller that may be gone.
  void destroyContent() {
    Gtk::Widget* content = window_->get_child();
    window_->remove();
    delete content;
  }

  MarkdownTextView& text() { return editor_->textView(); }
  EditorState& state() { return controller_->editorState(); }

  void key(guint keyval, guint modifiers = 0) { pressKeyInWindow(*window_, keyval, modifiers); }
  void type(const std::string& typed) { typeText(*window_, typed); }

  // Selects as a drag from `from` to `to` would.
  void select(Position from, Position to) {
    text().get_buffer()->select_range(text().iterAt(to), text().iterAt(from));
    pumpEvents();
  }

  Gtk::Widget& item(const std::string& name) {
    Gtk::Widget* found = findWidgetByName(*editor_, name);
    if (!found) throw std::runtime_error("no widget " + name);
    return *found;
  }

  // A click on a toolbar item, inside it.
  void press(const std::string& name) {
    Gtk::Widget& button = item(name);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->button.window = GDK_WINDOW(g_object_ref(button.get_window()->gobj()));
      event->button.button = 1;
      event->button.x = button.get_allocated_width() / 2.0;
      event->button.y = button.get_allocated_height() / 2.0;
      gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      button.event(event);
      gdk_event_free(event);
    }
    pumpEvents();
  }

  // A click on the text view at (x, y) of its own coordinates.
  void click(MarkdownTextView& view, double x, double y) {
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->button.window = GDK_WINDOW(g_object_ref(view.get_window(Gtk::TEXT_WINDOW_WIDGET)->gobj()));
      event->button.button = 1;
      event->button.x = x;
      event->button.y = y;
      gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      view.event(event);
      gdk_event_free(event);
    }
    pumpEvents();
  }

  // A click in the middle of a to-do item's box.
  void clickTodo(int block) {
    const std::optional<Gdk::Rectangle> box = text().todoBox(block);
    ASSERT_TRUE(box.has_value());
    click(text(), box->get_x() + box->get_width() / 2.0, box->get_y() + box->get_height() / 2.0);
  }

  // The buffer as text, an anchor as U+FFFC.
  std::string bufferText() {
    const Glib::RefPtr<Gtk::TextBuffer> buffer = text().get_buffer();
    return buffer->get_slice(buffer->begin(), buffer->end(), true);
  }

  std::unique_ptr<MarkdownRichEditorController> controller_;
  std::unique_ptr<Gtk::Window> window_;
  MarkdownRichEditor* editor_ = nullptr;
};

}  // namespace tessarel::test
