#pragma once

#include <gtkmm/box.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The dashboard's stack of the global announcements, maintenance notices and dashboard notes that apply now
// ("system_notification_banner_<id>", 4 px apart), read or dismissed alike; nothing when there are none. Main loop
// only; the container outlives the view.
class SystemNotificationBanner : public Gtk::Box {
 public:
  explicit SystemNotificationBanner(platform::ProviderContainer& container);

 private:
  void rebuild();

  platform::ProviderContainer& container_;
};

}  // namespace tessarel
