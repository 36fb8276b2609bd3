#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"
#include "app/services/review_mode/review_step.h"

namespace tessarel {

// The outline of review mode: every step's node ("review_outline_step_<id>"), "Ungrouped" last when there is such a
// step, titled "Review outline" with the current step's title (or "Select step") on its button; a reviewed step leads
// with a check, and each node's second line reads "3/5 reviewed · $1,250.00" (the amount alone without items).
// Only the path to the current step starts open; choosing a node calls `goTo` with its id.
[[nodiscard]] LineItemOutlineSpec reviewOutlineSpec(const std::optional<std::string>& currentStepId,
                                                    std::function<void(const std::string& id)> goTo,
                                                    std::vector<LineItemOutlineNode> nodes,
                                                    const std::vector<ReviewStep>& steps, std::string currencySymbol);

}  // namespace tessarel
