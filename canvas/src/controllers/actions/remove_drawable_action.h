#pragma once

#include <cstddef>

#include "canvas/src/controllers/actions/controller_action.h"
#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// Takes out the first occurrence of a drawable; undone by putting it back where it was. Answers whether it found
// the drawable, and on undo whether it could put it back.
class RemoveDrawableAction final : public ControllerAction {
 public:
  explicit RemoveDrawableAction(DrawablePtr drawable) : drawable_(std::move(drawable)) {}

  [[nodiscard]] const DrawablePtr& drawable() const { return drawable_; }
  // Where it stood, from perform until the matching undo.
  [[nodiscard]] std::optional<std::size_t> removedIndex() const { return removedIndex_; }
  [[nodiscard]] std::string toString() const override { return "RemoveDrawableAction"; }
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) override;

 protected:
  std::optional<bool> performStep(PainterController& controller) override;
  std::optional<bool> unperformStep(PainterController& controller) override;
  // Removing the one drawable that the previous action added cancels both.
  std::shared_ptr<ControllerAction> mergeStep(const std::shared_ptr<ControllerAction>& previous) override;

 private:
  DrawablePtr drawable_;
  std::optional<std::size_t> removedIndex_;
};

}  // namespace tessarel
