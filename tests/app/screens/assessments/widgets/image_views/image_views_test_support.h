#pragma once

// What the image views' window tests share: the texts of the toasts shown under a widget.

#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

namespace tessarel::test {

inline std::vector<std::string> toastTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  std::vector<Gtk::Widget*> pending{&root};
  while (!pending.empty()) {
    Gtk::Widget* widget = pending.back();
    pending.pop_back();
    if (auto* label = dynamic_cast<Gtk::Label*>(widget); label && label->get_name() == "toast_text") {
      texts.push_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) pending.push_back(child);
    }
  }
  return texts;
}

}  // namespace tessarel::test
