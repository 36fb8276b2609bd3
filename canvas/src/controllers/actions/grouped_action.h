#pragma once

#include <vector>

#include "canvas/src/controllers/actions/controller_action.h"

namespace tessarel {

// Several actions performed in order, and un-performed in reverse, as one step.
class GroupedAction final : public ControllerAction {
 public:
  explicit GroupedAction(std::vector<std::shared_ptr<ControllerAction>> actions) : actions_(std::move(actions)) {}

  // `previous` then `later` as one group, flattened: when `previous` is a group, `later` merges into its last
  // member.
  [[nodiscard]] static std::shared_ptr<ControllerAction> from(const std::shared_ptr<ControllerAction>& previous,
                                                              const std::shared_ptr<ControllerAction>& later);

  [[nodiscard]] const std::vector<std::shared_ptr<ControllerAction>>& actions() const { return actions_; }

  // "GroupedAction: [, " and each member's text joined by ", ", then "]": the list part opens with ", ".
  [[nodiscard]] std::string toString() const override;
  void mapDrawables(const std::function<DrawablePtr(const DrawablePtr&)>& map) override;

 protected:
  std::optional<bool> performStep(PainterController& controller) override;
  std::optional<bool> unperformStep(PainterController& controller) override;
  std::shared_ptr<ControllerAction> mergeStep(const std::shared_ptr<ControllerAction>& previous) override;

 private:
  std::vector<std::shared_ptr<ControllerAction>> actions_;
};

}  // namespace tessarel
