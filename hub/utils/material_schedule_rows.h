#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "hub/models/material_extra.h"
#include "hub/utils/material_schedule_state.h"

namespace tessarel {
class LineItem;
}

// The rows of a project's material schedule and their texts, decided without a toolkit.
namespace cadix {

// The type text trimmed and upper-cased is "MATERIAL" or "PRODUCT" (none counts as empty).
[[nodiscard]] bool isMaterialLineType(const std::optional<std::string>& lineItemType);
// The same text is "PRODUCT".
[[nodiscard]] bool isProductLineType(const std::optional<std::string>& lineItemType);

struct MaterialScheduleRow {
  std::shared_ptr<tessarel::LineItem> item;
  // The item's own; a child without a date of its own takes its state from its material's, not this.
  std::optional<MaterialExtra> extra;
  MaterialScheduleState state = MaterialScheduleState::scheduled;
  // From today to the date the state was worked out from; 0 when there is none.
  int days = 0;
  // A product listed under its material.
  bool nested = false;
};

struct MaterialSchedule {
  // Each material (any schedule item that is no product) in list order followed by its products, then the
  // products whose parent is no material, in list order.
  std::vector<MaterialScheduleRow> rows;
  // Materials and products together.
  int itemCount = 0;
  // The top-level materials overdue or due to order soon; children and orphans never count.
  int needOrdering = 0;
};

// The schedule of `issues` on `today` (a local date), with the extras and the ordered issue ids as they stand.
[[nodiscard]] MaterialSchedule materialSchedule(const std::vector<std::shared_ptr<tessarel::LineItem>>& issues,
                                                const MaterialExtras& extras,
                                                const std::unordered_set<std::string>& orderedIds,
                                                const tessarel::CivilDate& today);

// "6 ITEMS", or "6 ITEMS · 2 NEED ORDERING" when any need ordering.
[[nodiscard]] std::string materialScheduleCountText(const MaterialSchedule& schedule);
// `materialName` trimmed, else `name` trimmed, else "Unnamed material".
[[nodiscard]] std::string materialRowName(const tessarel::LineItem& item);
// The supplier and "pack " with the pack size, each when not empty, " · " between; may be "".
[[nodiscard]] std::string materialRowDetail(const tessarel::LineItem& item);
// "12 Mar 2026" from the date the required-by value carries as read, "—" without one.
[[nodiscard]] std::string materialRequiredText(const std::optional<MaterialExtra>& extra);
// "—" without a `quantity` (a purchase quantity alone shows nothing); else the purchase quantity or the quantity,
// whole or with two decimals, then a blank and the trimmed unit when there is one: "2.50 m", "12".
[[nodiscard]] std::string materialQuantityText(const tessarel::LineItem& item,
                                               const std::optional<MaterialExtra>& extra);

}  // namespace cadix
