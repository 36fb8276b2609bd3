#pragma once

#include <gtkmm/button.h>

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The notifications bell of the chrome (named "system_notification_menu_button"): marked by a dot (named
// "system_notification_unread_dot") while a dialog notification is unread; a press lists the active ones in an
// anchored popover. Main loop only; the container must outlive the bell.
class SystemNotificationMenuButton : public Gtk::Button {
 public:
  explicit SystemNotificationMenuButton(platform::ProviderContainer& container);

 private:
  void update();
  void showList();

  platform::ProviderContainer& container_;
  Gtk::Widget* dot_ = nullptr;
};

// The same list as a modal dialog over `context`'s window (the drawer's notifications entry, narrow windows); a tap
// beside it closes it.
void showSystemNotificationsDialog(Gtk::Widget& context, platform::ProviderContainer& container);

}  // namespace tessarel
