/*
 * Moves one assessment's review mode through steps that the caller passes in on every call; the
 * state itself holds just the on/off flag and the current step's id. Each change copies the state,
 * edits the copy and hands it to setState, and the step moves all end in goTo. Because an id is
 * kept and not a position, indexOf finds the place anew in the list given, so steps may be added
 * or reordered between calls.
 */
#include "app/services/review_mode/review_mode_controller.h"

#include <algorithm>

namespace tessarel {

namespace {

// Empty both for no id and for an id that no step has; next() tells the two apart by looking at
// the stored id.
std::optional<std::size_t> indexOf(const std::vector<ReviewStep>& steps, const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  auto at = std::find_if(steps.begin(), steps.end(), [&id](const ReviewStep& step) { return step.id == *id; });
  if (at == steps.end()) return std::nullopt;
  return static_cast<std::size_t>(at - steps.begin());
}

}  // namespace

void ReviewModeController::toggle() {
  ReviewModeState next = state();
  next.enabled = !next.enabled;
  setState(std::move(next));
}

void ReviewModeController::next(const std::vector<ReviewStep>& steps) {
  if (steps.empty()) return;
  std::optional<std::size_t> index = indexOf(steps, state().currentStepId);
  // A current step that is gone waits for reconcileAfterRefresh rather than jumping to the start.
  if (!index && state().currentStepId) return;
  if (!index) return goTo(steps.front().id);
  if (*index + 1 < steps.size()) goTo(steps[*index + 1].id);
}

void ReviewModeController::previous(const std::vector<ReviewStep>& steps) {
  std::optional<std::size_t> index = indexOf(steps, state().currentStepId);
  if (index && *index > 0) goTo(steps[*index - 1].id);
}

void ReviewModeController::goTo(std::string id) {
  ReviewModeState next = state();
  next.currentStepId = std::move(id);
  setState(std::move(next));
}

void ReviewModeController::reconcileAfterRefresh(const std::vector<ReviewStep>& steps,
                                                 const std::vector<ReviewStep>& previousSteps) {
  const ReviewModeState& current = state();
  // An empty new list keeps the stored id, so a later refresh can still match it.
  if (!current.enabled || steps.empty() || indexOf(steps, current.currentStepId)) return;
  if (std::optional<std::size_t> old = indexOf(previousSteps, current.currentStepId)) {
    const auto count = static_cast<std::ptrdiff_t>(previousSteps.size());
    const auto at = static_cast<std::ptrdiff_t>(*old);
    // With five old steps and position 3 gone, the order tried is 4, 2, then 1 (5 is out of
    // range), then 0. The positions are signed because at - distance can drop below 0.
    for (std::ptrdiff_t distance = 1; distance < count; ++distance) {
      for (std::ptrdiff_t candidate : {at + distance, at - distance}) {
        if (candidate < 0 || candidate >= count) continue;
        const std::string& id = previousSteps[static_cast<std::size_t>(candidate)].id;
        if (indexOf(steps, id)) return goTo(id);
      }
    }
  }
  goTo(steps.front().id);
}

const platform::NotifierProviderFamily<ReviewModeController, std::string> reviewModeControllerProvider =
    platform::NotifierProviderFamily<ReviewModeController, std::string>("reviewModeControllerProvider")
        .autoDispose(false);

}  // namespace tessarel
