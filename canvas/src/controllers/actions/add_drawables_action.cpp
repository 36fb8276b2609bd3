/*
 * Each step copies the controller's current list, edits the copy and sets it as a new value, so
 * the list in the current value is not edited in place.
 */
#include "canvas/src/controllers/actions/add_drawables_action.h"

#include <algorithm>

#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

std::optional<bool> AddDrawablesAction::performStep(PainterController& controller) {
  DrawableList list = controller.value().drawables();
  list.insert(list.end(), drawables_.begin(), drawables_.end());
  controller.setValue(controller.value().copyWith({.drawables = std::move(list)}));
  return std::nullopt;
}

std::optional<bool> AddDrawablesAction::unperformStep(PainterController& controller) {
  DrawableList list = controller.value().drawables();
  for (auto drawable = drawables_.rbegin(); drawable != drawables_.rend(); ++drawable) {
    // Searching from the back spares an earlier duplicate: with A added to [A, B], undoing [A, B,
    // A] leaves [A, B]. A reverse iterator's base() lies one past its element, hence the std::next
    // before the erase.
    const auto found = std::find(list.rbegin(), list.rend(), *drawable);
    // A drawable that left the list by other means is skipped.
    if (found != list.rend()) list.erase(std::next(found).base());
  }
  controller.setValue(controller.value().copyWith({.drawables = std::move(list)}));
  return std::nullopt;
}

// Undo finds drawables by equality, so one replaced in the controller's list must be replaced here
// too, or undo would skip it.
void AddDrawablesAction::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  for (DrawablePtr& drawable : drawables_) drawable = map(drawable);
}

}  // namespace tessarel
