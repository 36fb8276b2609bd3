/*
 * Checks which lifecycle step is done, current or upcoming for a stage, how the five steps are
 * named and numbered, and the width below which the stepper scrolls. No window is needed.
 */
#include "app/screens/assessments/tender/lifecycle_stepper_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::lifecycle_stepper_rules_test {
namespace {

// One letter per step: d done, c current, u upcoming.
std::string statesOf(AssessmentLifecycleStage stage) {
  // Folds the steps into one string in their order, so a single comparison covers all five states.
  std::string states;
  for (const LifecycleStep& step : lifecycleStepsFor(stage)) {
    states += step.state == LifecycleStepState::done ? 'd' : step.state == LifecycleStepState::current ? 'c' : 'u';
  }
  return states;
}

// Even at ready the current step is the fourth, Assess; the fifth stays upcoming in all four
// cases.
TEST(LifecycleStepper, TheStagesStepIsCurrentAndThoseBeforeItDone) {
  EXPECT_EQ(statesOf(AssessmentLifecycleStage::create), "cuuuu");
  EXPECT_EQ(statesOf(AssessmentLifecycleStage::addInputs), "dcuuu");
  EXPECT_EQ(statesOf(AssessmentLifecycleStage::indexing), "ddcuu");
  EXPECT_EQ(statesOf(AssessmentLifecycleStage::ready), "dddcu");
}

TEST(LifecycleStepper, NamesFiveNumberedStepsTheFifthLast) {
  const auto steps = lifecycleStepsFor(AssessmentLifecycleStage::create);
  std::string labels;
  // The closing bar after each label makes a missing, extra or reordered step show in one
  // comparison.
  for (const LifecycleStep& step : steps) labels += std::string(step.label) + "|";
  EXPECT_EQ(labels, "Create|Add inputs|Index|Assess|Review|");
  EXPECT_EQ(steps[0].number, 1);
  EXPECT_EQ(steps[4].number, 5);
  EXPECT_TRUE(steps[4].isLast);
  EXPECT_FALSE(steps[3].isLast);
  EXPECT_EQ(kLifecycleStepTileHeight, 46);
}

TEST(LifecycleStepper, ScrollsBelow560AndFillsFromIt) {
  EXPECT_TRUE(lifecycleStepperScrolls(559));
  EXPECT_FALSE(lifecycleStepperScrolls(560));
  EXPECT_FALSE(lifecycleStepperScrolls(1280));
}

}  // namespace
}  // namespace tessarel::lifecycle_stepper_rules_test
