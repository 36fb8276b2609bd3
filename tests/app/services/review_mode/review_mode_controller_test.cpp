/*
 * Checks how the review state of one assessment moves between steps and survives a refresh of the
 * list. The controller keeps the id of the current step and no list of its own, so next, previous
 * and reconcileAfterRefresh are handed the steps by the caller. Tests change the state through the
 * notifier and read it back through the container.
 */
#include "app/services/review_mode/review_mode_controller.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"

namespace tessarel {
namespace {

std::vector<ReviewStep> stepsOf(std::initializer_list<const char*> ids) {
  std::vector<ReviewStep> steps;
  // Both leading fields take the id and the rest stays empty, as the expectations here are told by
  // id alone.
  for (const char* id : ids) steps.push_back({id, id, {}, {}});
  return steps;
}

class ReviewModeControllerTest : public testing::Test {
 protected:
  ReviewModeController& controller() { return container_.notifier(reviewModeControllerProvider("asm-1")); }
  std::string current() { return container_.read(reviewModeControllerProvider("asm-1")).currentStepId.value_or("-"); }

  platform::ProviderContainer container_;
  // Has to be declared after container_, which it uses when built and must not outlive.
  platform::ProviderSubscription keep_ =
      container_.listen(reviewModeControllerProvider("asm-1"), [](const ReviewModeState*, const ReviewModeState&) {});
};

TEST_F(ReviewModeControllerTest, NextAndPreviousWalkTheStepsAndStopAtTheEnds) {
  auto steps = stepsOf({"s1", "s2", "s3"});
  // With no current step, previous leaves it unset, while next starts at the first one.
  controller().previous(steps);
  EXPECT_EQ(current(), "-");
  controller().next(steps);
  EXPECT_EQ(current(), "s1");
  // From s1 the three calls give s2, s3 and s3 again.
  controller().next(steps);
  controller().next(steps);
  controller().next(steps);
  EXPECT_EQ(current(), "s3");
  controller().previous(steps);
  EXPECT_EQ(current(), "s2");
  controller().next({});
  EXPECT_EQ(current(), "s2");
  controller().next(stepsOf({"s1", "s3"}));
  EXPECT_EQ(current(), "s2") << "a current step that is gone stays until the refresh reconciles it";
}

TEST_F(ReviewModeControllerTest, TheReviewStateOutlivesTheScreenThatWatchedIt) {
  controller().toggle();
  controller().goTo("s2");
  // With the only listener closed, the flag and the step must still be there for the reads that
  // follow.
  keep_.close();
  container_.read(reviewModeControllerProvider("asm-1"));
  EXPECT_TRUE(container_.read(reviewModeControllerProvider("asm-1")).enabled);
  EXPECT_EQ(current(), "s2");
}

TEST_F(ReviewModeControllerTest, ARefreshKeepsTheStepOrMovesToItsNearestRemainingNeighbour) {
  struct Case {
    const char* label;
    std::vector<ReviewStep> before;
    const char* current;
    std::vector<ReviewStep> after;
    const char* expected;
  };
  // Neighbours are sought by their place in the old list, first forward to its end, then backward.
  // From c in a to e, with b and d gone, e is found before a is tried. If none is left, the first
  // new step is taken.
  const Case cases[] = {
      {"the step still exists", stepsOf({"a", "b", "c"}), "b", stepsOf({"c", "b"}), "b"},
      {"the one after it", stepsOf({"a", "b", "c"}), "b", stepsOf({"a", "c"}), "c"},
      {"the one before it when nothing follows", stepsOf({"a", "b", "c"}), "c", stepsOf({"a", "b"}), "b"},
      {"two after before two before", stepsOf({"a", "b", "c", "d", "e"}), "c", stepsOf({"a", "e"}), "e"},
      {"nothing left of the old steps", stepsOf({"a", "b"}), "a", stepsOf({"x", "y"}), "x"},
      {"a current step the old list never had", stepsOf({"a"}), "q", stepsOf({"x", "y"}), "x"},
  };
  // Reconciling does nothing while the mode is off, so the table would stay on each row's own step
  // without this.
  controller().toggle();
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    controller().goTo(row.current);
    // The new list goes first and the old one second, the reverse of the table's columns.
    controller().reconcileAfterRefresh(row.after, row.before);
    EXPECT_EQ(current(), row.expected);
  }
}

TEST_F(ReviewModeControllerTest, NothingIsReconciledWhileReviewModeIsOffOrWithoutSteps) {
  controller().goTo("gone");
  controller().reconcileAfterRefresh(stepsOf({"x"}), stepsOf({"gone"}));
  EXPECT_EQ(current(), "gone");
  controller().toggle();
  EXPECT_TRUE(container_.read(reviewModeControllerProvider("asm-1")).enabled);
  // The mode is on now, so it is the empty new list that keeps the step.
  controller().reconcileAfterRefresh({}, stepsOf({"gone"}));
  EXPECT_EQ(current(), "gone");
}

}  // namespace
}  // namespace tessarel
