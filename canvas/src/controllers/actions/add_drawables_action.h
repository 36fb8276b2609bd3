/*
 * One stored list serves both directions: performing appends its entries to the controller's list,
 * and undoing looks each of them up there.
 */
#pragma once

#include "canvas/src/controllers/actions/controller_action.h"
#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// Appends drawables; undone by taking out the last occurrence of each, last first.
class AddDrawablesAction final : public ControllerAction {
 public:
  explicit AddDrawablesAction(DrawableList drawables) : drawables_(std::move(drawables)) {}

  [[nodiscard]] const DrawableList& drawables() const { return drawables_; }
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) override;
  [[nodiscard]] std::string toString() const override { return "AddDrawablesAction"; }

 protected:
  std::optional<bool> performStep(PainterController& controller) override;
  std::optional<bool> unperformStep(PainterController& controller) override;

 private:
  // Neither step alters this list, so the action can be performed again after an undo;
  // mapDrawables replaces entries in place, keeping their number and order.
  DrawableList drawables_;
};

}  // namespace tessarel
