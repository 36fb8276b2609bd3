#pragma once

#include "canvas/src/controllers/actions/controller_action.h"
#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// Empties the list; undone by putting back the very list it took.
class ClearDrawablesAction final : public ControllerAction {
 public:
  [[nodiscard]] std::string toString() const override { return "ClearDrawablesAction"; }
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) override;

 protected:
  std::optional<bool> performStep(PainterController& controller) override;
  std::optional<bool> unperformStep(PainterController& controller) override;

 private:
  std::optional<DrawableList> removedDrawables_;
};

}  // namespace tessarel
