#pragma once

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

namespace Gtk {
class Label;
}

namespace tessarel {

// A multi-line text field: a TextView as tall as its wrapped lines, between `minLines`
// and `maxLines` of its font's line height, scrolling beyond, with its hint over it while empty. `changed` runs with
// the whole text after each edit; `submitted`, when set, on Ctrl+Enter (GTK 3 text views have no "send" key of their
// own). The text view is named `name`. Main loop only.
class TextArea : public Gtk::Overlay {
 public:
  TextArea(const std::string& name, int minLines, int maxLines, std::function<void(std::string)> changed,
           std::function<void()> submitted = {});

  void setText(const std::string& text);
  [[nodiscard]] std::string text() const;
  void setHint(const std::string& hint);
  [[nodiscard]] Gtk::TextView& view() { return view_; }

 private:
  void sizeToLines();
  // As tall as the text's display lines at the present width, within the bounds. The height is the scroller's
  // minimum: a page that scrolls grants its children no more than that.
  void fitToText();

  int minLines_;
  int maxLines_;
  std::function<void(std::string)> changed_;
  std::function<void()> submitted_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView view_;
  Gtk::Label* hint_ = nullptr;
  bool setting_ = false;
  int lineHeight_ = 0;
  int margins_ = 0;
  int width_ = 0;
};

}  // namespace tessarel
