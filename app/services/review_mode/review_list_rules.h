#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/services/review_mode/review_mode_controller.h"
#include "app/services/review_mode/review_step.h"

namespace tessarel {

enum class ReviewApprovalScope { item, group };

// What a row's approval button shows.
struct ReviewApproval {
  ReviewApprovalScope scope = ReviewApprovalScope::item;
  bool approved = false;
  std::optional<std::string> caption;  // who approved, and when

  bool operator==(const ReviewApproval&) const = default;
};

// A group with reviewable items approves them all (approved when every one is); an item directly under a group, or
// at the top level (`parentIsGroup` set for it too), approves itself; dependency rows and items under an item have
// none.
[[nodiscard]] std::optional<ReviewApproval> reviewApprovalForRow(const LineItem& item, bool isDependency,
                                                                 bool parentIsGroup);

// How a list shows review mode for the assessment's state and the steps of its items.
struct ReviewModeLayout {
  bool offered = false;  // an assessment, writable, at least one step
  bool on = false;
  std::size_t stepIndex = 0;
  bool hasPrevious = false;
  bool hasNext = false;
  bool canUnmark = false;     // the step has reviewable items and all are approved
  bool showsOutline = false;  // two steps or more

  bool operator==(const ReviewModeLayout&) const = default;
};

[[nodiscard]] ReviewModeLayout reviewModeLayout(bool hasAssessmentId, bool readOnly, const ReviewModeState& state,
                                                const std::vector<ReviewStep>& steps);

}  // namespace tessarel
