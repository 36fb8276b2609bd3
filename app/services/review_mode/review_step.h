#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/line_items/line_item_outline.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// One stop of a review: a group of the outline (its item shown, the items under it approved), or the top-level
// items outside every group.
struct ReviewStep {
  static constexpr const char* kUngroupedId = "__ungrouped__";
  static constexpr const char* kUngroupedTitle = "Ungrouped";

  std::string id;
  std::string title;
  std::vector<std::shared_ptr<LineItem>> items;       // what the list shows for the step
  std::vector<std::shared_ptr<LineItem>> reviewable;  // what takes an approval, in display order
  std::vector<std::string> path;                      // the titles of the outline nodes above it, outermost first
  std::vector<std::shared_ptr<LineItem>> children;    // the group's children as stored; the ungrouped items
  double cost = 0;                                    // the group's cost; the ungrouped items' costs summed
  int warningCount = 0;                               // reviewable items with a warning in their subtree

  // Every reviewable item is approved (a step with none counts as reviewed).
  [[nodiscard]] bool isReviewed() const;
  [[nodiscard]] std::size_t reviewedCount() const;
};

struct ReviewSteps {
  std::vector<LineItemOutlineNode> nodes;
  std::vector<ReviewStep> steps;
};

// An item counts as approved while someone's approval is on it.
[[nodiscard]] bool isLineItemApproved(const LineItem& item);

// The items of a group that take an approval, in stored child order: its children that are no groups, and the
// reviewable items of every group nested below it, also below children that are no groups. Each item once; a group
// that contains itself ends the walk.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> reviewableItemsInGroup(const LineItem& group);

// One step per group node of the outline in pre-order, then "Ungrouped" for the top-level items outside groups
// when there are any.
[[nodiscard]] ReviewSteps computeReviewSteps(const std::vector<std::shared_ptr<LineItem>>& roots);

// The index of the step with the id; 0 when none has it or there is no id.
[[nodiscard]] std::size_t resolveCurrentStepIndex(const std::vector<ReviewStep>& steps,
                                                  const std::optional<std::string>& id);

// The first step after the one with the id that still has an unapproved reviewable item besides those of that step
// (which are being approved); none when there is none.
[[nodiscard]] std::optional<std::string> nextUnreviewedStepAfter(const std::vector<ReviewStep>& steps,
                                                                 std::string_view id);

// The approval entries, "uid" first, for every item whose approval differs from `approved`, in the order given.
[[nodiscard]] std::vector<Json> reviewApprovalEdits(const std::vector<std::shared_ptr<LineItem>>& items, bool approved);

}  // namespace tessarel
