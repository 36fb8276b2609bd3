#pragma once

#include "canvas/src/controllers/actions/controller_action.h"
#include "canvas/src/controllers/drawables/grouped_drawable.h"

namespace tessarel {

// Turns the whole list into one GroupedDrawable; undone by unpacking a group that stands last. Redone over the
// same drawables, it puts back the group it made before, so that undo and redo restore the very objects.
class MergeDrawablesAction final : public ControllerAction {
 public:
  [[nodiscard]] std::string toString() const override { return "MergeDrawablesAction"; }
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) override;

 protected:
  std::optional<bool> performStep(PainterController& controller) override;
  std::optional<bool> unperformStep(PainterController& controller) override;

 private:
  std::shared_ptr<const GroupedDrawable> group_;
};

}  // namespace tessarel
