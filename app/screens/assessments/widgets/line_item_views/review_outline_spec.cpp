/*
 * Tallies how many items of each review step are approved, then fills an outline specification
 * whose builder callbacks read those tallies by node id. The callbacks share one map through a
 * shared pointer, so it outlives this function for as long as either of them does. The tallies are
 * a snapshot: an approval made afterwards shows only once a new specification is built.
 */
#include "app/screens/assessments/widgets/line_item_views/review_outline_spec.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "app/services/line_items/line_item_list_totals.h"
#include "app/services/line_items/line_items_components.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

namespace {

struct StepSummary {
  std::size_t reviewable = 0;
  std::size_t reviewed = 0;
};

}  // namespace

LineItemOutlineSpec reviewOutlineSpec(const std::optional<std::string>& currentStepId,
                                      std::function<void(const std::string& id)> goTo,
                                      std::vector<LineItemOutlineNode> nodes, const std::vector<ReviewStep>& steps,
                                      std::string currencySymbol) {
  auto summaries = std::make_shared<std::unordered_map<std::string, StepSummary>>();
  std::string buttonLabel = "Select step";
  for (const ReviewStep& step : steps) {
    StepSummary& summary = (*summaries)[step.id];
    summary.reviewable = step.reviewable.size();
    // A null entry counts towards `reviewable` but never as reviewed, so a step holding one cannot
    // reach the check mark.
    summary.reviewed =
        static_cast<std::size_t>(std::count_if(step.reviewable.begin(), step.reviewable.end(),
                                               [](const auto& item) { return item && isLineItemApproved(*item); }));
    if (currentStepId && step.id == *currentStepId) buttonLabel = step.title;
    // Only this step adds a node here; the others must already be in `nodes`. Its cost has to be
    // set as well, because the subtitle reads `node.cost`.
    if (step.id == ReviewStep::kUngroupedId) {
      LineItemOutlineNode ungrouped{.id = step.id, .title = step.title, .items = step.items};
      ungrouped.cost = calculateLineItemsTotalCost(step.items);
      nodes.push_back(std::move(ungrouped));
    }
  }
  LineItemOutlineSpec spec;
  spec.nodes = std::move(nodes);
  spec.selectedId = currentStepId;
  spec.onSelect = std::move(goTo);
  spec.title = "Review outline";
  spec.buttonLabel = std::move(buttonLabel);
  spec.buttonIcon = "fact_check";
  spec.keyPrefix = "review_outline_step_";
  spec.expandAllByDefault = false;
  spec.leadingBuilder = [summaries](const LineItemOutlineNode& node) -> Gtk::Widget* {
    const auto found = summaries->find(node.id);
    // Without the test for more than 0, a step with nothing to review would match as 0 == 0 and
    // get the check mark.
    const bool reviewed =
        found != summaries->end() && found->second.reviewable > 0 && found->second.reviewed == found->second.reviewable;
    if (!reviewed) return nullptr;  // the rail's own icon
    return makeMaterialIcon("check_circle", 16);
  };
  spec.subtitleBuilder = [summaries, symbol = std::move(currencySymbol)](const LineItemOutlineNode& node) {
    const std::string money = LineItemsComponents::formatMoney(symbol, node.cost);
    const auto found = summaries->find(node.id);
    // Nodes that are no step, and steps with nothing to review, show the amount alone instead of
    // "0/0 reviewed".
    if (found == summaries->end() || found->second.reviewable == 0) return money;
    return std::to_string(found->second.reviewed) + "/" + std::to_string(found->second.reviewable) + " reviewed · " +
           money;
  };
  return spec;
}

}  // namespace tessarel
