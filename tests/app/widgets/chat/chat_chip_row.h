#pragma once

// A window with one row of a chat adapter's context chips, adopted as the chat panel adopts them.

#include <gtkmm.h>

#include "platform/state/ref.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

class ChatChipRow {
 public:
  ChatChipRow() {
    window.add(row);
    window.set_default_size(900, 80);
  }

  // Replaces the row's chips by the adapter's and lets them be laid out.
  void show(const ChatDomainAdapter& adapter, const platform::Ref& ref) {
    for (Gtk::Widget* child : row.get_children()) row.remove(*child);
    for (Gtk::Widget* chip : adapter.buildContextChips(row, ref)) row.pack_start(*chip, Gtk::PACK_SHRINK);
    window.show_all();
    pumpEvents();
  }

  Gtk::Window window;
  Gtk::Box row{Gtk::ORIENTATION_HORIZONTAL, 8};
};

}  // namespace tessarel::test
