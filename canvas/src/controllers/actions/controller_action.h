#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

class PainterController;

// One undoable change of a controller's drawable list. Created unperformed; it alternates between performed (on
// the controller's done stack) and not (on its undone stack). Always held by shared_ptr: a merge may answer an
// action itself. Main loop only.
class ControllerAction : public std::enable_shared_from_this<ControllerAction> {
 public:
  virtual ~ControllerAction() = default;

  [[nodiscard]] bool performed() const { return performed_; }

  // Runs the change and marks the action performed, whatever the step answers (none, or whether it found what
  // it works on). Throws AlreadyPerformedError when already performed.
  std::optional<bool> perform(PainterController& controller);
  // Reverts the change and marks the action not performed. Throws NotPerformedError when not performed.
  std::optional<bool> unperform(PainterController& controller);
  // One action that does what `previous` and then this one did, marked performed; null when the two cancel
  // out. Throws NotPerformedError unless both are performed.
  [[nodiscard]] std::shared_ptr<ControllerAction> merge(const std::shared_ptr<ControllerAction>& previous);

  // The class name.
  [[nodiscard]] virtual std::string toString() const = 0;

  // Swaps every drawable the action holds for `map` of it, so that the history stays the same steps over a list
  // whose drawables the controller replaced without a step (PainterController::mapDrawables). Actions without
  // drawables keep what they hold.
  virtual void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) { (void)map; }

 protected:
  ControllerAction() = default;

  virtual std::optional<bool> performStep(PainterController& controller) = 0;
  virtual std::optional<bool> unperformStep(PainterController& controller) = 0;
  // By default both actions in order, as one group.
  virtual std::shared_ptr<ControllerAction> mergeStep(const std::shared_ptr<ControllerAction>& previous);

  [[nodiscard]] std::shared_ptr<ControllerAction> self() { return shared_from_this(); }

 private:
  bool performed_ = false;
};

}  // namespace tessarel
