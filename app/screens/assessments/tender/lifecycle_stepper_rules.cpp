/*
 * Turns a tender's stage into the five steps of its progress row by comparing step numbers.
 */
#include "app/screens/assessments/tender/lifecycle_stepper_rules.h"

namespace tessarel {

std::array<LifecycleStep, 5> lifecycleStepsFor(AssessmentLifecycleStage stage) {
  static constexpr std::array<std::string_view, 5> kLabels = {"Create", "Add inputs", "Index", "Assess", "Review"};
  // Stages count from 0 and steps from 1: a stage of value 2 makes step 3 current, steps 1 and 2
  // done, 4 and 5 upcoming.
  const int current = static_cast<int>(stage) + 1;
  std::array<LifecycleStep, 5> steps;
  for (int index = 0; index < 5; ++index) {
    const int number = index + 1;
    const LifecycleStepState state = number < current    ? LifecycleStepState::done
                                     : number == current ? LifecycleStepState::current
                                                         : LifecycleStepState::upcoming;
    steps[index] = {kLabels[index], number, state, number == 5};
  }
  return steps;
}

}  // namespace tessarel
