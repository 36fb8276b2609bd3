#pragma once

// The toasts of the tender's tab tests, found by the toast host's text labels.

#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "tests/support/run_loop.h"

namespace tessarel::test {

// Every text the toasts under `root` show.
inline void collectTenderToastTexts(Gtk::Widget& root, std::vector<std::string>& texts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_name() == "toast_text") {
    texts.emplace_back(label->get_text());
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collectTenderToastTexts(*child, texts);
  }
}

// Runs the loop until a toast under `root` starts with `prefix`; false when none came.
inline bool tenderToastShown(Gtk::Widget& root, const std::string& prefix) {
  return runLoopUntil([&root, &prefix] {
    std::vector<std::string> texts;
    collectTenderToastTexts(root, texts);
    for (const auto& each : texts) {
      if (each.starts_with(prefix)) return true;
    }
    return false;
  });
}

}  // namespace tessarel::test
