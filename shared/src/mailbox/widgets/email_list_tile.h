#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct ThemeData;

// What a list row shows beyond its message and what it does when used.
struct EmailListTileOptions {
  bool isOpen = false;
  std::vector<Gtk::Widget*> chips;  // the host's, managed
  std::function<void()> onTap;
  bool selectionMode = false;
  bool isSelected = false;
  std::function<void(bool selected)> onSelectedChanged;
  std::function<void()> onLongPress;
  std::function<void()> onToggleStar;
};

// The date a list row shows: the scheduled time of a scheduled message that has one, else the received time.
[[nodiscard]] const DateTime& mailboxListTileDate(const MailboxMessage& message);

// One row of the message list: the sender's badge (a check box, "mailbox_row_select", while a selection is in
// progress), the unread dot, sender, paper clip, star ("mailbox_row_star") and date, then subject, snippet, at most
// three labels and the host's chips. Unread rows are bold; a ticked row is tinted, the open one faintly. A tap calls
// onTap, a long press onLongPress. Main loop only. Named "mailbox_list_tile".
class EmailListTile : public Gtk::EventBox {
 public:
  EmailListTile(const MailboxMessage& message, const ThemeData& theme, EmailListTileOptions options);

  [[nodiscard]] const std::string& dateText() const { return dateText_; }
  [[nodiscard]] int labelChipCount() const { return labelChips_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  EmailListTileOptions options_;
  Color background_;
  std::string dateText_;
  int labelChips_ = 0;
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  bool longPressed_ = false;
};

}  // namespace tessarel
