/*
 * Turns each edit of the drawable list into an action that is performed on this controller first
 * and recorded afterwards. Undo and redo move actions between two stacks, and the back of each is
 * the next to run. Selection, settings and mapping store a new value directly and add no step. New
 * values go through setValue, which drops equal ones before listeners hear of them.
 */
#include "canvas/src/controllers/painter_controller.h"

#include <algorithm>

#include "canvas/src/controllers/actions/add_drawables_action.h"
#include "canvas/src/controllers/actions/clear_drawables_action.h"
#include "canvas/src/controllers/actions/merge_drawables_action.h"
#include "canvas/src/controllers/actions/remove_drawable_action.h"
#include "canvas/src/controllers/actions/replace_drawable_action.h"
#include "canvas/src/controllers/painter_controller_scope.h"

namespace tessarel {

PainterController::PainterController(PainterControllerValue value)
    : ValueNotifier<PainterControllerValue>(std::move(value)) {}

// Hides the base's non-virtual setter, so the equality check applies only to calls made through
// PainterController.
void PainterController::setValue(PainterControllerValue value) {
  if (value == this->value()) return;
  ValueNotifier<PainterControllerValue>::setValue(std::move(value));
}

PainterController& PainterController::of(const PainterControllerContext& context) {
  return PainterControllerScope::of(context).controller();
}

void PainterController::addDrawables(DrawableList drawables, bool newAction) {
  auto action = std::make_shared<AddDrawablesAction>(std::move(drawables));
  action->perform(*this);
  record(std::move(action), newAction);
}

bool PainterController::replaceDrawable(const DrawablePtr& oldDrawable, const DrawablePtr& newDrawable,
                                        bool newAction) {
  auto action = std::make_shared<ReplaceDrawableAction>(oldDrawable, newDrawable);
  // An action that returns no result counts as not replaced, which leaves both stacks untouched.
  const bool replaced = action->perform(*this).value_or(false);
  if (replaced) record(std::move(action), newAction);
  return replaced;
}

bool PainterController::removeDrawable(const DrawablePtr& drawable) {
  auto action = std::make_shared<RemoveDrawableAction>(drawable);
  const bool removed = action->perform(*this).value_or(false);
  record(std::move(action), true);
  return removed;
}

void PainterController::groupDrawables() {
  auto action = std::make_shared<MergeDrawablesAction>();
  action->perform(*this);
  record(std::move(action), true);
}

void PainterController::clearDrawables() {
  auto action = std::make_shared<ClearDrawablesAction>();
  action->perform(*this);
  record(std::move(action), true);
}

void PainterController::selectObjectDrawable(const std::shared_ptr<const ObjectDrawable>& drawable) {
  if (drawable == selectedObjectDrawable()) return;
  // Keeps the selection a member of the list; the search compares pointers, so an equal-looking
  // copy is ignored too.
  if (drawable && std::find(drawables().begin(), drawables().end(), drawable) == drawables().end()) return;
  // A null drawable still fills the optional, which is how copyWith tells clearing the selection
  // from keeping it.
  setValue(value().copyWith({.selectedObjectDrawable = drawable}));
}

void PainterController::deselectObjectDrawable(bool isRemoved) {
  // Must come before the deselection, because the test needs the old selection.
  if (isRemoved && selectedObjectDrawable()) events_.add(SelectedObjectDrawableRemovedEvent::instance());
  selectObjectDrawable(nullptr);
}

void PainterController::mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) {
  DrawableList mapped;
  mapped.reserve(drawables().size());
  for (const DrawablePtr& drawable : drawables()) mapped.push_back(map(drawable));
  std::shared_ptr<const ObjectDrawable> selected = selectedObjectDrawable();
  // The selection stays a member of the new list only because map returns the same object here as
  // in the loop above. If the result is no object drawable, the cast gives null and the selection
  // is cleared.
  if (selected) selected = std::dynamic_pointer_cast<const ObjectDrawable>(map(selected));
  // Both stacks are mapped before the value is stored, so a listener that undoes at once works on
  // mapped drawables.
  for (const auto& action : doneActions_) action->mapDrawables(map);
  for (const auto& action : undoneActions_) action->mapDrawables(map);
  setValue(value().copyWith({.drawables = std::move(mapped), .selectedObjectDrawable = std::move(selected)}));
}

void PainterController::undo() {
  if (!canUndo()) return;
  auto action = std::move(doneActions_.back());
  doneActions_.pop_back();
  // While this runs the action is on neither stack, so listeners told meanwhile do not yet count
  // it in canRedo.
  action->unperform(*this);
  undoneActions_.push_back(std::move(action));
}

void PainterController::redo() {
  if (!canRedo()) return;
  auto action = std::move(undoneActions_.back());
  undoneActions_.pop_back();
  action->perform(*this);
  doneActions_.push_back(std::move(action));
}

void PainterController::setSettings(PainterSettings settings) {
  setValue(value().copyWith({.settings = std::make_shared<const PainterSettings>(std::move(settings))}));
}

const std::shared_ptr<const ShapeFactory>& PainterController::shapeFactory() const {
  return settings().shapeSettings.factory;
}

void PainterController::setShapeFactory(std::shared_ptr<const ShapeFactory> factory) {
  setSettings(settings().copyWith(settings().shapeSettings.copyWith(std::move(factory))));
}

void PainterController::record(std::shared_ptr<ControllerAction> action, bool newAction) {
  // With steps A and B recorded, a continuing step C makes the stack A, B, C, and the merge then
  // leaves A and B+C, so one undo takes back both.
  doneActions_.push_back(std::move(action));
  if (!newAction) mergeLastTwo();
  // The undone steps followed a state that this change has replaced.
  undoneActions_.clear();
}

void PainterController::mergeLastTwo() {
  // A continuing change with no earlier step to join stays as a step of its own.
  if (doneActions_.size() <= 1) return;
  auto later = std::move(doneActions_.back());
  doneActions_.pop_back();
  auto previous = std::move(doneActions_.back());
  doneActions_.pop_back();
  // Null when the two cancel out: both leave the history.
  if (auto merged = later->merge(previous)) doneActions_.push_back(std::move(merged));
}

}  // namespace tessarel
