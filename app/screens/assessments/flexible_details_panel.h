#pragma once

#include <gtkmm/box.h>

#include <functional>

#include "app/screens/assessments/selection_state.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class DamageItem;
class LineItem;

// What a details panel shows and where its edits go (an update map: a JSON object of the changed fields); absent
// actions offer nothing.
struct FlexibleDetailsPanelInputs {
  SelectionState selection;
  std::function<void(const Json&)> onDamageItemUpdate;
  std::function<void()> onViewCodeCompliance;
  std::function<void(const Json&)> onLineItemUpdate;
  std::function<void()> onClose;
  bool readOnly = false;
};

// The right-hand details panel of a workspace ("flexible_details_panel"): the line item's details for a line-item
// selection, the damage item's for a damage-item selection, else, centred, "Select an issue or line item to view
// details" ("details_panel_empty"). The two details views are named stand-ins ("line_item_details_view",
// "damage_item_details_view", each with its "Close" button "details_panel_close", the damage one with "View Code
// Compliance" "details_panel_code_compliance" when offered) until the line-item and damage
// views land. Owners make a new panel when the selection's type changes and rebind it otherwise. Main loop only.
class FlexibleDetailsPanel : public Gtk::Box {
 public:
  explicit FlexibleDetailsPanel(FlexibleDetailsPanelInputs inputs);

  void bind(FlexibleDetailsPanelInputs inputs);
  [[nodiscard]] const FlexibleDetailsPanelInputs& inputs() const { return inputs_; }

 private:
  void build();

  FlexibleDetailsPanelInputs inputs_;
};

}  // namespace tessarel
