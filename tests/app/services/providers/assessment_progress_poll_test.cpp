/*
 * Checks the timer that repeats a controller's progress pass while work is going on. A small owner
 * with plain flags stands in for the controller; the tests flip its flags, move a virtual clock
 * and count the passes. The poll asks the owner whether it is disposed and still working, both at
 * the start and at a tick.
 */
#include "app/services/providers/assessment_progress_poll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/async/clock.h"

namespace tessarel::assessment_progress_poll_test {
namespace {

using namespace std::chrono_literals;

// A controller reduced to what the poll asks of it.
struct ProgressPollOwner {
  [[nodiscard]] bool isDisposed() const { return disposed; }
  [[nodiscard]] bool working() const { return busy; }
  // Returns a future that is already complete, so no pass is still running when the next tick
  // comes.
  static platform::Future<void> pass(std::shared_ptr<ProgressPollOwner> self) {
    ++self->passes;
    return platform::Future<void>::ready();
  }

  bool disposed = false;
  bool busy = true;
  int passes = 0;
  AssessmentProgressPoll poll;
};

class AssessmentProgressPollTest : public testing::Test {
 protected:
  void start() { owner->poll.startIfNeeded(owner, 5s, &ProgressPollOwner::working, &ProgressPollOwner::pass); }

  platform::VirtualClock clock_;
  // Declared after the clock it installs, and so destroyed before it.
  platform::ScopedClock installed_{clock_};
  std::shared_ptr<ProgressPollOwner> owner = std::make_shared<ProgressPollOwner>();
};

TEST_F(AssessmentProgressPollTest, StartsOnlyWhileNeededAndPassesEveryInterval) {
  owner->busy = false;
  start();
  EXPECT_FALSE(owner->poll.isActive()) << "nothing to wait for";
  owner->busy = true;
  owner->disposed = true;
  start();
  EXPECT_FALSE(owner->poll.isActive()) << "a disposed controller does not poll";
  owner->disposed = false;
  start();
  // The second start must not add a timer, or the tick at 5 s would count two passes.
  start();
  ASSERT_TRUE(owner->poll.isActive());
  clock_.advance(4s);
  EXPECT_EQ(owner->passes, 0);
  clock_.advance(1s);
  EXPECT_EQ(owner->passes, 1) << "one poll however often it is started";
  clock_.advance(5s);
  EXPECT_EQ(owner->passes, 2);
}

TEST_F(AssessmentProgressPollTest, ATickAfterTheWorkEndedStopsThePollAndOneAfterDisposalDoesNothing) {
  start();
  // The work ends between the start and the first tick, so the tick has to ask again before it
  // makes a pass.
  owner->busy = false;
  clock_.advance(5s);
  EXPECT_EQ(owner->passes, 0);
  EXPECT_FALSE(owner->poll.isActive());

  owner->busy = true;
  start();
  owner->disposed = true;
  clock_.advance(15s);
  EXPECT_EQ(owner->passes, 0);
}

}  // namespace
}  // namespace tessarel::assessment_progress_poll_test
