#pragma once

#include <gtkmm/button.h>

#include <functional>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class SystemNotificationCountPill;

// The drawer's "Notifications" row ("drawer_notifications") with the unread count in a pill at its end; a tap runs
// `open` (the drawer closes, then the list opens as a dialog). Main loop only; the container outlives the row.
class SystemNotificationDrawerTile : public Gtk::Button {
 public:
  SystemNotificationDrawerTile(platform::ProviderContainer& container, std::function<void()> open);

 private:
  SystemNotificationCountPill* pill_ = nullptr;
};

}  // namespace tessarel
