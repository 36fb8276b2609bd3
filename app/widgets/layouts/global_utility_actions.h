#pragma once

#include <gtkmm/box.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The chrome's utility buttons along `orientation`, each 32 by 32: the appearance quick picker, "My Tickets" (view
// key "global_utility_tickets", to "/tickets", only while the account has a ticket project), the
// wiki (view key "global_utility_wiki") and the notifications bell. Named "global_utility_actions". The container must
// outlive the row.
class GlobalUtilityActions : public Gtk::Box {
 public:
  GlobalUtilityActions(platform::ProviderContainer& container, Gtk::Orientation orientation);
};

}  // namespace tessarel
