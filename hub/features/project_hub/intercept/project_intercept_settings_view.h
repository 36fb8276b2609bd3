#pragma once

#include <gtkmm/box.h>

#include <string>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 08 of a project: the section frame over three cards, "What runs without you" ("intercept_dials_card",
// the automation dials with the locked ones), "Hold points" ("intercept_hold_points_card", "n ACTIVE" while any
// stand) and "Override register" ("intercept_overrides_card", "n need review" for the stale active ones). The
// chips count the same cached lists the cards show, so a reload updates both. Composes only: no state of its own.
// Named "ProjectInterceptSettingsView". Main loop only; `container` outlives the view.
class ProjectInterceptSettingsView : public Gtk::Box {
 public:
  ProjectInterceptSettingsView(tessarel::platform::ProviderContainer& container, const std::string& projectId);
};

// "2 ACTIVE" for two active hold points, none for none; "1 needs review", "2 need review" for stale active
// overrides, none for none.
[[nodiscard]] std::string holdPointsActiveChipText(std::size_t active);
[[nodiscard]] std::string overridesReviewChipText(std::size_t staleActive);

}  // namespace cadix
