/*
 * Turns a tree of line items into the flat list of review steps and answers questions about their
 * approval. computeReviewSteps builds the outline, appendSteps flattens it parent before child,
 * and the top-level items that are no groups form one last step. The items are shared with the
 * tree and not copied, so isReviewed and reviewedCount read the approvals as they stand at the
 * call. Two mutually recursive walkers gather a group's reviewable items, sharing one set of
 * visited ids.
 */
#include "app/services/review_mode/review_step.h"

#include <algorithm>
#include <unordered_set>

#include "app/services/providers/line_item_display_order.h"
#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;
using IdSet = std::unordered_set<std::string>;

// Declared ahead because the two walkers call each other. Both add to the same visited set and the
// same result, which keeps an item unique across the whole walk and not just within one level.
void collectReviewable(const LineItem& group, IdSet& visited, Items& found);

// Below a child that is no group only the groups count, with what they hold.
void collectNestedGroups(const LineItem& item, IdSet& visited, Items& found) {
  for (const auto& child : item.childLineItems) {
    // The id is recorded before the descent, so a cycle meets its own id and stops. For two items
    // with the same id the first one reached wins, and the subtree of the second is not walked.
    if (!child || !visited.insert(std::string(lineItemIdOf(*child))).second) continue;
    if (child->isGroupItem()) {
      collectReviewable(*child, visited, found);
    } else {
      collectNestedGroups(*child, visited, found);
    }
  }
}

void collectReviewable(const LineItem& group, IdSet& visited, Items& found) {
  for (const auto& child : group.childLineItems) {
    if (!child || !visited.insert(std::string(lineItemIdOf(*child))).second) continue;
    if (child->isGroupItem()) {
      collectReviewable(*child, visited, found);
    } else {
      found.push_back(child);
      // The item takes an approval itself and is then searched for groups further down. If group G
      // holds item A, and A holds item B and group H with item C, the result is A, C: B sits under
      // an item, so it is left out.
      collectNestedGroups(*child, visited, found);
    }
  }
}

// One step per node that stands for a group, in pre-order, each with the titles of the nodes above it.
void appendSteps(const std::vector<LineItemOutlineNode>& nodes, std::vector<std::string>& path,
                 std::vector<ReviewStep>& steps) {
  for (const LineItemOutlineNode& node : nodes) {
    // A node without an item is skipped together with its children, since the recursion is skipped
    // too.
    if (!node.item) continue;
    steps.push_back(ReviewStep{.id = node.id,
                               .title = node.title,
                               .items = {node.item},
                               .reviewable = node.items,
                               .path = path,
                               .children = node.item->childLineItems,
                               .cost = node.cost,
                               .warningCount = node.warningCount});
    // Pushed only after the step has copied the path, so a step never lists its own title, and
    // popped again before the next sibling. For A > B > C the step of C has the path A, B.
    path.push_back(node.title);
    appendSteps(node.children, path, steps);
    path.pop_back();
  }
}

}  // namespace

std::size_t ReviewStep::reviewedCount() const {
  return static_cast<std::size_t>(std::count_if(reviewable.begin(), reviewable.end(),
                                                [](const auto& item) { return item && isLineItemApproved(*item); }));
}

// Null entries are ignored here and are not counted by reviewedCount, so a reviewed step can have
// a count below reviewable.size().
bool ReviewStep::isReviewed() const {
  return std::all_of(reviewable.begin(), reviewable.end(),
                     [](const auto& item) { return !item || isLineItemApproved(*item); });
}

bool isLineItemApproved(const LineItem& item) { return !item.approvedBy.empty(); }

Items reviewableItemsInGroup(const LineItem& group) {
  // Starting with the group's own id keeps a group nested in itself from being entered a second
  // time.
  IdSet visited{std::string(lineItemIdOf(group))};
  Items found;
  collectReviewable(group, visited, found);
  return found;
}

ReviewSteps computeReviewSteps(const Items& roots) {
  ReviewSteps result;
  result.nodes = buildLineItemOutline(roots);
  std::vector<std::string> path;
  appendSteps(result.nodes, path, result.steps);
  Items ungrouped;
  for (const auto& root : sortLineItemsForDisplay(roots)) {
    // Top-level groups are left out because the outline supplies the steps for groups.
    if (root && !root->isGroupItem()) ungrouped.push_back(root);
  }
  if (!ungrouped.empty()) {
    double cost = 0;
    int warnings = 0;
    for (const auto& item : ungrouped) {
      // An item without a cost adds 0 to the sum. The warnings are counted per item: one with
      // three warnings in its subtree adds 1.
      cost += item->cost().value_or(0.0);
      if (lineItemHasWarningRecursive(*item)) ++warnings;
    }
    result.steps.push_back(ReviewStep{.id = ReviewStep::kUngroupedId,
                                      .title = ReviewStep::kUngroupedTitle,
                                      .items = ungrouped,
                                      .reviewable = ungrouped,
                                      .path = {},
                                      .children = ungrouped,
                                      .cost = cost,
                                      .warningCount = warnings});
  }
  return result;
}

std::size_t resolveCurrentStepIndex(const std::vector<ReviewStep>& steps, const std::optional<std::string>& id) {
  if (!id) return 0;
  auto at = std::find_if(steps.begin(), steps.end(), [&id](const ReviewStep& step) { return step.id == *id; });
  // An empty list gives 0 as well, so a caller has to check that there are steps before using the
  // index.
  return at == steps.end() ? 0 : static_cast<std::size_t>(at - steps.begin());
}

std::optional<std::string> nextUnreviewedStepAfter(const std::vector<ReviewStep>& steps, std::string_view id) {
  auto at = std::find_if(steps.begin(), steps.end(), [id](const ReviewStep& step) { return step.id == id; });
  if (at == steps.end()) return std::nullopt;
  // The step's own items are being approved: a nested group's step that holds only those is done as well.
  IdSet approving;
  // If this step holds x and y and a nested group's step holds only y, approving this step
  // finishes the nested one too, and the search passes on to the step after it.
  for (const auto& item : at->reviewable) {
    if (item) approving.insert(std::string(lineItemIdOf(*item)));
  }
  // The search runs forward only and does not wrap round, so open steps before this one are not
  // reported.
  for (++at; at != steps.end(); ++at) {
    const bool open = std::any_of(at->reviewable.begin(), at->reviewable.end(), [&approving](const auto& item) {
      return item && !isLineItemApproved(*item) && !approving.contains(std::string(lineItemIdOf(*item)));
    });
    if (open) return at->id;
  }
  return std::nullopt;
}

std::vector<Json> reviewApprovalEdits(const Items& items, bool approved) {
  std::vector<Json> edits;
  for (const auto& item : items) {
    // Items already in the wanted state give no entry, so an empty result means that there is
    // nothing to change.
    if (!item || isLineItemApproved(*item) == approved) continue;
    Json edit = Json::object();
    edit["uid"] = std::string(lineItemIdOf(*item));
    edit["approved"] = approved;
    edits.push_back(std::move(edit));
  }
  return edits;
}

}  // namespace tessarel
