#pragma once

#include <gtkmm/box.h>

#include <string>

#include "shared/src/triggers/widgets/trigger_scope_rules.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The route "/settings/triggers": the trigger settings page with the user's own triggers and, for a non-blank
// `assessmentUid` (kept as given), that assessment's under "This assessment". A failed action also shows as an info
// toast; back goes to "/settings". Main loop only.
class TriggersSettingsScreen : public Gtk::Box {
 public:
  TriggersSettingsScreen(platform::ProviderContainer& container, const std::string& assessmentUid,
                         TriggerSettingsTab tab);
};

}  // namespace tessarel
