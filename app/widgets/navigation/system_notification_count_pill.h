#pragma once

#include <gtkmm/label.h>

#include <string>

namespace tessarel {

// "7", or "99+" from 100 on.
[[nodiscard]] std::string systemNotificationCountText(int count);

// The unread count as a rounded pill in the error colours ("system_notification_count_pill"), compact over the bell
// or regular at the end of a row; hidden at 0. Main loop only.
class SystemNotificationCountPill : public Gtk::Label {
 public:
  explicit SystemNotificationCountPill(bool compact);
  void setCount(int count);
};

}  // namespace tessarel
