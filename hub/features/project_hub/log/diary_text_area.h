#pragma once

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

namespace Gtk {
class Label;
}

namespace cadix {

// A multi-line text field of the daily log: a TextView between `minLines` and `maxLines` of its font's line height
// tall, scrolling beyond, with its hint over it while empty. `changed` runs with the whole text after each edit;
// `submitted`, when set, on Ctrl+Enter (GTK 3 text views have no "send" key of their own). The text view is named
// `name`. Main loop only.
class DiaryTextArea : public Gtk::Overlay {
 public:
  DiaryTextArea(const std::string& name, int minLines, int maxLines, std::function<void(std::string)> changed,
                std::function<void()> submitted = {});

  void setText(const std::string& text);
  [[nodiscard]] std::string text() const;
  void setHint(const std::string& hint);
  [[nodiscard]] Gtk::TextView& view() { return view_; }

 private:
  void sizeToLines();

  int minLines_;
  int maxLines_;
  std::function<void(std::string)> changed_;
  std::function<void()> submitted_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView view_;
  Gtk::Label* hint_ = nullptr;
  bool setting_ = false;
};

}  // namespace cadix
