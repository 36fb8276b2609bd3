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

// The overview section's column of the day rail and the attention strip of a project or of the portfolio (each
// below its datum), each rebuilt alone when its own provider changes. Keeps the anchor day across scope changes,
// starting at today. Named "overview_interim_column". Main loop only; `container` outlives it.
class OverviewInterimColumn : public Gtk::Box {
 public:
  OverviewInterimColumn(tessarel::platform::ProviderContainer& container, std::optional<std::string> projectId,
                        DayRailScope scope);

  // The URL's "who" changed: binds the other scope's list, keeping the anchor.
  void setScope(DayRailScope scope);

 private:
  void bind();
  void showRail();
  void showAttention();

  tessarel::platform::ProviderContainer& container_;
  std::optional<std::string> projectId_;
  DayRailScope scope_;
  tessarel::CivilDate anchor_;
  Gtk::Box holder_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box attentionHolder_{Gtk::ORIENTATION_VERTICAL, 0};
  tessarel::platform::CancellationScope work_;
  // A press of the rail's day buttons rebuilds the rail after the press, not inside its own handler.
  tessarel::platform::CoalescedLater rebuildLater_{work_, [this] { showRail(); }};
};

}  // namespace cadix
