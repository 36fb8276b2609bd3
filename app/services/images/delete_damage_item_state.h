#pragma once

#include <string>
#include <string_view>

#include "app/services/images/damage_tag.h"

namespace tessarel {

inline constexpr std::string_view kDeleteDamageItemTitle = "Delete Damage Item";
inline constexpr std::string_view kDeleteDamageItemSubtitle = "This action cannot be undone";
inline constexpr std::string_view kDeleteDamageItemQuestion =
    "Are you sure you want to delete this damage item? This will also remove:";
inline constexpr std::string_view kDeleteDamageItemConsequences[] = {"All associated line items and cost data",
                                                                     "Bounding box annotations on images",
                                                                     "Any related documentation and notes"};

// "Type: " and the type name, " • Severity: " and the severity.
[[nodiscard]] std::string deleteDamageItemSummary(const DamageTag& tag);

// The delete dialog's one decision: once the user confirmed, the dialog is deleting for good; a second confirm and
// every cancel are ignored from then on.
class DeleteDamageItemState {
 public:
  // True only for the first confirm.
  [[nodiscard]] bool confirm();
  [[nodiscard]] bool mayCancel() const { return !deleting_; }
  [[nodiscard]] bool deleting() const { return deleting_; }
  // "Delete", "Deleting..." once deleting.
  [[nodiscard]] std::string_view deleteLabel() const { return deleting_ ? "Deleting..." : "Delete"; }

 private:
  bool deleting_ = false;
};

}  // namespace tessarel
