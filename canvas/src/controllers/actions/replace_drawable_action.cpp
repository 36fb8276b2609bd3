/*
 * Swaps one drawable for another in place, with undo running the same swap in the other direction.
 * Both directions share replace(), which also carries the selection along. Merging shortens
 * chains, so a run of replacements of the same drawable ends as one action.
 */
#include "canvas/src/controllers/actions/replace_drawable_action.h"

#include <algorithm>

#include "canvas/src/controllers/actions/add_drawables_action.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

bool ReplaceDrawableAction::replace(PainterController& controller, const DrawablePtr& from, const DrawablePtr& to) {
  DrawableList list = controller.value().drawables();
  const auto found = std::find(list.begin(), list.end(), from);
  if (found == list.end()) return false;
  // Read before setValue() below, which writes a new selection together with the new list.
  const auto selected = controller.selectedObjectDrawable();
  const bool wasSelected = selected && selected == from;
  auto toObject = std::dynamic_pointer_cast<const ObjectDrawable>(to);
  *found = to;
  std::shared_ptr<const ObjectDrawable> selection;
  // A replacement that is not an object cannot be selected, so the old selection stays in the
  // value until deselectObjectDrawable() ends it below.
  if (wasSelected) selection = toObject ? toObject : selected;
  controller.setValue(controller.value().copyWith({.drawables = std::move(list), .selectedObjectDrawable = selection}));
  if (wasSelected && !toObject) controller.deselectObjectDrawable(true);
  return true;
}

std::optional<bool> ReplaceDrawableAction::performStep(PainterController& controller) {
  return replace(controller, oldDrawable_, newDrawable_);
}

std::optional<bool> ReplaceDrawableAction::unperformStep(PainterController& controller) {
  return replace(controller, newDrawable_, oldDrawable_);
}

std::shared_ptr<ControllerAction> ReplaceDrawableAction::mergeStep(const std::shared_ptr<ControllerAction>& previous) {
  // Only the last added drawable counts: an add of [a, b] followed by b to c becomes an add of [a,
  // c].
  if (const auto* add = dynamic_cast<const AddDrawablesAction*>(previous.get());
      add && !add->drawables().empty() && add->drawables().back() == oldDrawable_) {
    DrawableList drawables = add->drawables();
    drawables.back() = newDrawable_;
    return std::make_shared<AddDrawablesAction>(std::move(drawables));
  }
  // Two links of a chain become one: a to b, then b to c, gives a to c, and an undo goes straight
  // back to a.
  if (const auto* replacement = dynamic_cast<const ReplaceDrawableAction*>(previous.get());
      replacement && replacement->newDrawable_ == oldDrawable_) {
    return std::make_shared<ReplaceDrawableAction>(replacement->oldDrawable_, newDrawable_);
  }
  return ControllerAction::mergeStep(previous);
}

void ReplaceDrawableAction::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  // Both ends are mapped, since undo searches for the new drawable and redo for the old one.
  oldDrawable_ = map(oldDrawable_);
  newDrawable_ = map(newDrawable_);
}

}  // namespace tessarel
