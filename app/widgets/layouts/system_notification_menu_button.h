#pragma once

#include <gtkmm/button.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class SystemNotificationCountPill;

// The notifications bell of the chrome ("system_notification_menu_button"): the unread count in a compact pill over
// its corner; a press lists the notifications in a 360 px popover anchored to it, or, with `useDialog` (narrow
// layouts), in a dialog. Main loop only; the container must outlive the bell.
class SystemNotificationMenuButton : public Gtk::Button {
 public:
  explicit SystemNotificationMenuButton(platform::ProviderContainer& container, bool useDialog = false);

 private:
  void showList();

  platform::ProviderContainer& container_;
  bool useDialog_ = false;
  SystemNotificationCountPill* pill_ = nullptr;
};

}  // namespace tessarel
