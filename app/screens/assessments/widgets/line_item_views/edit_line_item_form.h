#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"

namespace tessarel {

// The edit dialog's form without a window: the texts it opens with, its type choices and busy rules, and the patch
// "Save Changes" sends. The item is never changed. What changed is read by LineItemFieldRules, in the dialog's words;
// a number field whose text is as it opened, or left empty, counts as unchanged, so an untouched field is never
// re-read and sent.
class EditLineItemForm {
 public:
  struct Choice {
    LineItemType type;
    const char* label;
  };

  // What "Save Changes" does: show `error`, or send `patch`, or, when the patch is empty, close unsaved.
  struct SaveOutcome {
    std::optional<std::string> error;
    Json patch = Json::object();
  };

  static constexpr const char* kTitle = "Edit Line Item";
  static constexpr const char* kGroupNote =
      "Group prices are distributed to child items in proportion to their current costs.";
  static constexpr const char* kGroupMarginHint = "Applies the margin to all priced child items.";
  static constexpr const char* kGroupDiscountHint = "A group's discount is derived from its child items.";
  static constexpr const char* kFailurePrefix = "Error updating line item: ";

  explicit EditLineItemForm(const LineItem& item);

  // A group for this dialog: some child is not a "PRODUCT".
  [[nodiscard]] static bool isGroup(const LineItem& item);
  // The label of any type ("Site Service", "Task").
  [[nodiscard]] static const char* typeLabel(LineItemType type);
  // The live checks under Margin and Markup, by the same rules; empty text passes. They never block saving.
  [[nodiscard]] static std::optional<std::string> liveMarginError(std::string_view text);
  [[nodiscard]] static std::optional<std::string> liveMarkupError(std::string_view text);

  // The nine estimating types, then the selected type when it is not one of them.
  [[nodiscard]] std::vector<Choice> typeChoices() const;
  [[nodiscard]] bool group() const { return group_; }

  // Busy: a rewrite or the save runs. Name, Description, Unit, both rewrite buttons, the close button, "Cancel"
  // and "Save Changes" wait while busy; Margin and Markup only while saving; Discount also for a group.
  [[nodiscard]] bool busy() const { return saving || rewritingName || rewritingDescription; }
  [[nodiscard]] bool marginEnabled() const { return !saving; }
  [[nodiscard]] bool discountEnabled() const { return !group_ && !saving; }

  // The patch of the fields that differ from the item, or the first failure of the save's checks.
  [[nodiscard]] SaveOutcome prepareSave() const;

  std::string name, description, quantity, unit, unitPrice, totalCost, margin, markup, discount;
  LineItemType selectedType = LineItemType::MATERIAL;
  bool saving = false;
  bool rewritingName = false;
  bool rewritingDescription = false;

 private:
  const LineItem* item_;
  bool group_;
  // The number texts as the form opened.
  std::string openQuantity_, openUnitPrice_, openTotalCost_, openMargin_, openDiscount_;
};

}  // namespace tessarel
