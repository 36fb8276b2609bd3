/*
 * Plays a list of actions as one step and keeps that list flat as actions are merged. A single
 * later action enters through from(), a later group through mergeStep(), and both pass merge
 * results to append(). Members run through their public perform, unperform and merge, so their own
 * performed flags move along with the group's.
 */
#include "canvas/src/controllers/actions/grouped_action.h"

namespace tessarel {

namespace {

using Actions = std::vector<std::shared_ptr<ControllerAction>>;

// A merge result joins a member list as its members when it is a group, as itself otherwise, not at all when none.
void append(Actions& members, const std::shared_ptr<ControllerAction>& merged) {
  if (!merged) return;
  if (const auto* group = dynamic_cast<const GroupedAction*>(merged.get())) {
    members.insert(members.end(), group->actions().begin(), group->actions().end());
  } else {
    members.push_back(merged);
  }
}

}  // namespace

std::shared_ptr<ControllerAction> GroupedAction::from(const std::shared_ptr<ControllerAction>& previous,
                                                      const std::shared_ptr<ControllerAction>& later) {
  const auto* group = dynamic_cast<const GroupedAction*>(previous.get());
  if (!group) return std::make_shared<GroupedAction>(Actions{previous, later});
  Actions members = group->actions_;
  if (members.empty()) {
    append(members, later);
  } else {
    // Only the last member meets the later action: [a, add x] followed by the removal of x becomes
    // [a]. Where the two do not fold, their merge is a group of two, which append() unpacks again.
    const auto last = members.back();
    members.pop_back();
    append(members, later->merge(last));
  }
  return std::make_shared<GroupedAction>(std::move(members));
}

std::string GroupedAction::toString() const {
  std::string text = "GroupedAction: [";
  for (const auto& action : actions_) text += ", " + action->toString();
  return text + "]";
}

std::optional<bool> GroupedAction::performStep(PainterController& controller) {
  for (const auto& action : actions_) action->perform(controller);
  return std::nullopt;
}

std::optional<bool> GroupedAction::unperformStep(PainterController& controller) {
  // Going backwards, each member finds the list as it left it.
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) (*it)->unperform(controller);
  return std::nullopt;
}

std::shared_ptr<ControllerAction> GroupedAction::mergeStep(const std::shared_ptr<ControllerAction>& previous) {
  // An empty group changes nothing, so the other side is the whole result. These two checks also
  // keep front() and back() below off an empty list.
  if (actions_.empty()) return previous;
  const auto* previousGroup = dynamic_cast<const GroupedAction*>(previous.get());
  if (previousGroup && previousGroup->actions_.empty()) return self();
  Actions members;
  std::shared_ptr<ControllerAction> last = previous;
  if (previousGroup) {
    members.assign(previousGroup->actions_.begin(), previousGroup->actions_.end() - 1);
    last = previousGroup->actions_.back();
  }
  // Only the neighbours at the seam are merged: [a, b] then [c, d] gives [a, b, c, d], or [a, d]
  // when b and c cancel out.
  append(members, actions_.front()->merge(last));
  members.insert(members.end(), actions_.begin() + 1, actions_.end());
  return std::make_shared<GroupedAction>(std::move(members));
}

void GroupedAction::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  for (const auto& action : actions_) action->mapDrawables(map);
}

}  // namespace tessarel
