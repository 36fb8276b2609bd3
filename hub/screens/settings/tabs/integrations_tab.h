#pragma once

#include <gtkmm/box.h>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The "Integrations" tab of the module's settings: a scrolling card with "Integrations", its lead line and the
// company's ledger registry. Named "IntegrationsTab". Main loop only; the container outlives the tab.
class IntegrationsTab : public Gtk::Box {
 public:
  explicit IntegrationsTab(tessarel::platform::ProviderContainer& container);
};

}  // namespace cadix
