#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>

#include "hub/models/cadix_section.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Until the overviews come, the overview section's column: the day rail of the project (or of the portfolio
// without one), fed by its rail list. Keeps the anchor day across scope changes, starting at today. Named
// "overview_interim_column". Main loop only; `container` outlives it.
class OverviewInterimColumn : public Gtk::Box {
 public:
  OverviewInterimColumn(tessarel::platform::ProviderContainer& container, std::optional<std::string> projectId,
                        DayRailScope scope);

  // The URL's "who" changed: binds the other scope's list, keeping the anchor.
  void setScope(DayRailScope scope);

 private:
  void bind();
  void showRail();

  tessarel::platform::ProviderContainer& container_;
  std::optional<std::string> projectId_;
  DayRailScope scope_;
  tessarel::CivilDate anchor_;
  Gtk::Box holder_{Gtk::ORIENTATION_VERTICAL, 0};
  tessarel::platform::CancellationScope work_;
  // A press of the rail's day buttons rebuilds the rail after the press, not inside its own handler.
  tessarel::platform::CoalescedLater rebuildLater_{work_, [this] { showRail(); }};
};

}  // namespace cadix
