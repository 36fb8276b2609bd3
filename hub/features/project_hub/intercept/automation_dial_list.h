#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class AutomationDialsController;
struct CadixAutomationDial;

// A project's automation dials, one row per AI job in reply order ("automation_dial_<job key>"): the job's label,
// for a locked dial a lock and its reason, the three-way level control ("automation_dial_level_<job key>"; a
// locked one reads "Ask me", "—", "—", greyed), and under "Under a limit" the limit field
// ("automation_limit_<job key>") with its "Set" button ("automation_limit_set_<job key>"). Without `showLocked`
// the locked dials are left out. Pending levels and typed limits live in its controller, so a reload keeps them.
// Named "AutomationDialList". Main loop only; `container` outlives the list.
class AutomationDialList : public Gtk::Box {
 public:
  AutomationDialList(tessarel::platform::ProviderContainer& container, std::string projectId, bool showLocked);
  ~AutomationDialList() override;

  [[nodiscard]] AutomationDialsController& controller() { return *controller_; }

 private:
  void build();
  Gtk::Widget* dialRow(const CadixAutomationDial& dial, const std::string& symbol);
  Gtk::Widget* limitLine(const CadixAutomationDial& dial, const std::string& symbol);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  bool showLocked_;
  AutomationDialsController* controller_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
