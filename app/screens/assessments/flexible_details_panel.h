#pragma once

#include <gtkmm/box.h>

#include <functional>

#include "app/screens/assessments/selection_state.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class DamageItem;
class LineItem;
class LineItemDetailsView;
struct LineItemCitation;

// What a details panel shows and where its edits go (an update map: a JSON object of the changed fields); absent
// actions offer nothing.
struct FlexibleDetailsPanelInputs {
  SelectionState selection;
  std::function<void(const Json&)> onDamageItemUpdate;
  std::function<void()> onViewCodeCompliance;
  std::function<void(const Json&)> onLineItemUpdate;
  std::function<void()> onClose;
  bool readOnly = false;
  // The source chips of a line item's details; inert without it.
  std::function<void(const LineItemCitation&)> onCitationTap;
};

// The right-hand details panel of a workspace ("flexible_details_panel"): the line item's details for a line-item
// selection, the damage item's for a damage-item selection, else, centred, "Select an issue or line item to view
// details" ("details_panel_empty"). A line item shows in LineItemDetailsView, scrolling in the panel's height, its
// edits going to `onLineItemUpdate`; rebound with another line item it keeps its view, so the sections the user
// unfolded stay so. A damage item shows in DamageItemDetailsView, likewise scrolling in the panel's height, its edits
// going to `onDamageItemUpdate` and its compliance taps to `onViewCodeCompliance`; it is made anew for each binding.
// Owners make a new panel when the selection's type changes and rebind it otherwise. Main loop only; `container`
// outlives it.
class FlexibleDetailsPanel : public Gtk::Box {
 public:
  FlexibleDetailsPanel(platform::ProviderContainer& container, FlexibleDetailsPanelInputs inputs);

  void bind(FlexibleDetailsPanelInputs inputs);
  [[nodiscard]] const FlexibleDetailsPanelInputs& inputs() const { return inputs_; }

 private:
  void build();

  platform::ProviderContainer& container_;
  FlexibleDetailsPanelInputs inputs_;
  LineItemDetailsView* lineItemView_ = nullptr;
};

}  // namespace tessarel
