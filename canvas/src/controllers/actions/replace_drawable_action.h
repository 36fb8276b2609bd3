#pragma once

#include "canvas/src/controllers/actions/controller_action.h"
#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// Puts `newDrawable` in the place of the first occurrence of `oldDrawable`; undone the other way round. Answers
// whether it found the drawable to replace. The selection follows a selected object to its replacement; replacing
// anything else clears it.
class ReplaceDrawableAction final : public ControllerAction {
 public:
  ReplaceDrawableAction(DrawablePtr oldDrawable, DrawablePtr newDrawable)
      : oldDrawable_(std::move(oldDrawable)), newDrawable_(std::move(newDrawable)) {}

  [[nodiscard]] const DrawablePtr& oldDrawable() const { return oldDrawable_; }
  [[nodiscard]] const DrawablePtr& newDrawable() const { return newDrawable_; }
  [[nodiscard]] std::string toString() const override { return "ReplaceDrawableAction"; }
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) override;

 protected:
  std::optional<bool> performStep(PainterController& controller) override;
  std::optional<bool> unperformStep(PainterController& controller) override;
  // Folds into an add of the replaced drawable, or into a replacement that produced it: a whole gesture stays one
  // step.
  std::shared_ptr<ControllerAction> mergeStep(const std::shared_ptr<ControllerAction>& previous) override;

 private:
  static bool replace(PainterController& controller, const DrawablePtr& from, const DrawablePtr& to);

  DrawablePtr oldDrawable_;
  DrawablePtr newDrawable_;
};

}  // namespace tessarel
