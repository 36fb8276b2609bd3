#pragma once

#include <gtkmm/box.h>

#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The module's "/crm": the application's contacts screen with its title bar ("Contacts", "refresh_crm"), fed the
// module's projects for its suggestions, whose refresh also re-fetches them, and whose messages show in the module's
// message bar (errors on the error colour). Named "CrmScreen". Main loop only; the container outlives the screen.
class CrmScreen : public Gtk::Box {
 public:
  explicit CrmScreen(tessarel::platform::ProviderContainer& container);

 private:
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
