/*
 * Derives what the review list shows from the items, steps and state it is given, changing none of
 * them: the approval mark of a single row, and the layout for the current step.
 */
#include "app/services/review_mode/review_list_rules.h"

#include <algorithm>

#include "app/services/line_items/line_items_components.h"

namespace tessarel {

std::optional<ReviewApproval> reviewApprovalForRow(const LineItem& item, bool isDependency, bool parentIsGroup) {
  if (isDependency) return std::nullopt;
  if (item.isGroupItem()) {
    const std::vector<std::shared_ptr<LineItem>> reviewable = reviewableItemsInGroup(item);
    // all_of is true for an empty list, so without this return a group with nothing to review
    // would show as approved. Null entries count as approved and hold nothing back.
    if (reviewable.empty()) return std::nullopt;
    const bool approved = std::all_of(reviewable.begin(), reviewable.end(),
                                      [](const auto& each) { return !each || isLineItemApproved(*each); });
    return ReviewApproval{ReviewApprovalScope::group, approved, LineItemsComponents::groupApprovalSummary(reviewable)};
  }
  if (!parentIsGroup) return std::nullopt;
  return ReviewApproval{ReviewApprovalScope::item, isLineItemApproved(item),
                        LineItemsComponents::approvalSummary(item)};
}

ReviewModeLayout reviewModeLayout(bool hasAssessmentId, bool readOnly, const ReviewModeState& state,
                                  const std::vector<ReviewStep>& steps) {
  ReviewModeLayout layout;
  layout.offered = hasAssessmentId && !readOnly && !steps.empty();
  layout.on = layout.offered && state.enabled;
  // Past this point `steps` has at least one entry, which the indexing below needs.
  if (!layout.on) return layout;
  layout.stepIndex = resolveCurrentStepIndex(steps, state.currentStepId);
  const ReviewStep& step = steps[layout.stepIndex];
  layout.hasPrevious = layout.stepIndex > 0;
  // With three steps, index 1 has a next one (2 < 3) and index 2 has none (3 < 3 fails).
  layout.hasNext = layout.stepIndex + 1 < steps.size();
  layout.canUnmark = !step.reviewable.empty() && step.isReviewed();
  layout.showsOutline = steps.size() >= 2;
  return layout;
}

}  // namespace tessarel
