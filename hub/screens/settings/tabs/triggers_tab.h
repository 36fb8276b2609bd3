#pragma once

#include <gtkmm/box.h>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The "Triggers" tab of the module's settings: the application's trigger page without a subject, so "Your
// triggers" alone, creating allowed, each message in the module's message bar. Its "Back" pops the navigator.
// Named "TriggersTab". Main loop only; the container outlives the tab.
class TriggersTab : public Gtk::Box {
 public:
  explicit TriggersTab(tessarel::platform::ProviderContainer& container);
};

}  // namespace cadix
