/*
 * Guards the subclasses' steps: the public calls check the performed flag first and change it only
 * after the step returns, so a step that throws leaves the flag as it was.
 */
#include "canvas/src/controllers/actions/controller_action.h"

#include "canvas/src/controllers/actions/controller_action_error.h"
#include "canvas/src/controllers/actions/grouped_action.h"

namespace tessarel {

std::optional<bool> ControllerAction::perform(PainterController& controller) {
  if (performed_) throw AlreadyPerformedError();
  const auto result = performStep(controller);
  performed_ = true;
  return result;
}

std::optional<bool> ControllerAction::unperform(PainterController& controller) {
  if (!performed_) throw NotPerformedError();
  const auto result = unperformStep(controller);
  performed_ = false;
  return result;
}

std::shared_ptr<ControllerAction> ControllerAction::merge(const std::shared_ptr<ControllerAction>& previous) {
  if (!performed_ || !previous->performed_) throw NotPerformedError();
  auto merged = mergeStep(previous);
  // A newly built merge result starts unperformed, and undoing it would throw NotPerformedError
  // without this.
  if (merged) merged->performed_ = true;
  return merged;
}

std::shared_ptr<ControllerAction> ControllerAction::mergeStep(const std::shared_ptr<ControllerAction>& previous) {
  // The order matters: the group undoes its members from the back, so this action is reverted
  // before `previous`.
  return GroupedAction::from(previous, self());
}

}  // namespace tessarel
