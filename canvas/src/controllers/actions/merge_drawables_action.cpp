/*
 * Packs the controller's list into a single group and unpacks it again on undo. The group is kept
 * between the two, so a redo can put back the same object.
 */
#include "canvas/src/controllers/actions/merge_drawables_action.h"

#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

std::optional<bool> MergeDrawablesAction::performStep(PainterController& controller) {
  // The lists compare by pointer, so the old group is reused only when the very same drawables
  // stand in the same order.
  if (!group_ || group_->drawables() != controller.value().drawables()) {
    group_ = std::make_shared<const GroupedDrawable>(controller.value().drawables());
  }
  controller.setValue(controller.value().copyWith({.drawables = DrawableList{group_}}));
  controller.deselectObjectDrawable(true);
  return std::nullopt;
}

std::optional<bool> MergeDrawablesAction::unperformStep(PainterController& controller) {
  DrawableList list = controller.value().drawables();
  if (list.empty()) return std::nullopt;
  const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(list.back());
  // Without a group in last place the list stays as it is, though the action still counts as
  // undone.
  if (!group) return std::nullopt;
  list.pop_back();
  // Drawables before the group keep their places: [p, group(a, b)] becomes [p, a, b].
  list.insert(list.end(), group->drawables().begin(), group->drawables().end());
  controller.setValue(controller.value().copyWith({.drawables = std::move(list)}));
  return std::nullopt;
}

void MergeDrawablesAction::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  if (!group_) return;
  // A mapping that gives something other than a group leaves the group, which its undo must find standing last.
  if (auto group = std::dynamic_pointer_cast<const GroupedDrawable>(map(group_))) group_ = std::move(group);
}

}  // namespace tessarel
