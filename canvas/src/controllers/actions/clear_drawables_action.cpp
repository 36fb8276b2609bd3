/*
 * Performing saves the current list before setting an empty one, and undoing moves the saved list
 * back, replacing whatever the controller's list holds by then.
 */
#include "canvas/src/controllers/actions/clear_drawables_action.h"

#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

std::optional<bool> ClearDrawablesAction::performStep(PainterController& controller) {
  removedDrawables_ = controller.value().drawables();
  controller.setValue(controller.value().copyWith({.drawables = DrawableList{}}));
  controller.deselectObjectDrawable(true);
  return std::nullopt;
}

std::optional<bool> ClearDrawablesAction::unperformStep(PainterController& controller) {
  if (!removedDrawables_) return std::nullopt;
  controller.setValue(controller.value().copyWith({.drawables = std::move(*removedDrawables_)}));
  // Moving out of the optional leaves it engaged; without the reset, a repeated undo would pass
  // the guard and set a moved-from list.
  removedDrawables_.reset();
  return std::nullopt;
}

void ClearDrawablesAction::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  if (!removedDrawables_) return;
  for (DrawablePtr& drawable : *removedDrawables_) drawable = map(drawable);
}

}  // namespace tessarel
