/*
 * Removes a drawable by identity and remembers its index for the undo. The index is set only while
 * a removal is in effect, which is how the undo knows whether there is anything to put back.
 */
#include "canvas/src/controllers/actions/remove_drawable_action.h"

#include <algorithm>

#include "canvas/src/controllers/actions/add_drawables_action.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

std::optional<bool> RemoveDrawableAction::performStep(PainterController& controller) {
  DrawableList list = controller.value().drawables();
  const auto found = std::find(list.begin(), list.end(), drawable_);
  if (found == list.end()) return false;
  // Taken before the erase, which invalidates `found`.
  removedIndex_ = static_cast<std::size_t>(found - list.begin());
  list.erase(found);
  controller.setValue(controller.value().copyWith({.drawables = std::move(list)}));
  if (controller.selectedObjectDrawable() == drawable_) controller.deselectObjectDrawable(true);
  return true;
}

std::optional<bool> RemoveDrawableAction::unperformStep(PainterController& controller) {
  // The perform did not find the drawable, so inserting it now would add one that was never taken
  // out.
  if (!removedIndex_) return false;
  DrawableList list = controller.value().drawables();
  // A list changed by other means may have shrunk below the old place: the drawable then goes last.
  const std::size_t index = std::min(*removedIndex_, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), drawable_);
  removedIndex_.reset();
  controller.setValue(controller.value().copyWith({.drawables = std::move(list)}));
  return true;
}

std::shared_ptr<ControllerAction> RemoveDrawableAction::mergeStep(const std::shared_ptr<ControllerAction>& previous) {
  const auto* add = dynamic_cast<const AddDrawablesAction*>(previous.get());
  // The add must hold this drawable alone: after an add of [a, b], removing b does not cancel, and
  // both actions are kept as a group.
  if (add && add->drawables().size() == 1 && add->drawables().front() == drawable_) return nullptr;
  return ControllerAction::mergeStep(previous);
}

void RemoveDrawableAction::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  // The search goes by identity, so a later redo finds only the object that now stands in the
  // list.
  drawable_ = map(drawable_);
}

}  // namespace tessarel
