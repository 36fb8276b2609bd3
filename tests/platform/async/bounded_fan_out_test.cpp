/*
 * Tests boundedFanOut, which starts numbered operations with a limit on how many run at once and
 * gathers their outcomes by index. The operations return futures that the test completes by hand,
 * so it decides the order of finishing and can look at the counters between steps.
 */
#include "platform/async/bounded_fan_out.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

// Runs the main loop until nothing is pending, so that continuations have run and the next
// operations have started before the counters are read.
void drain() {
  (void)test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
}

// Ten operations, each finished by the test through its completer.
struct Operations {
  // vector(10) default-constructs each element. Copies of one Completer share a single future, so
  // filling the vector from one would finish all ten together.
  std::vector<Completer<int>> completers = std::vector<Completer<int>>(10);
  int started = 0;
  int running = 0;
  int mostRunning = 0;
};

TEST(BoundedFanOut, KeepsAtMostTheLimitRunningAndGivesTheOutcomesInIndexOrder) {
  auto ops = std::make_shared<Operations>();
  Future<std::vector<FanOutOutcome<int>>> fanOut = boundedFanOut<int>(10, 3, [ops](std::size_t index) {
    ++ops->started;
    ops->mostRunning = std::max(ops->mostRunning, ++ops->running);
    return ops->completers[index].future();
  });
  drain();
  EXPECT_EQ(ops->started, 3);
  // Later ones finish first; the window still moves only past the oldest.
  for (int index : {2, 1, 0, 5, 4, 3, 9, 8, 7, 6}) {
    // An ordinary failure takes its own slot in the outcomes and does not stop the others.
    if (index == 4) {
      ops->completers[static_cast<std::size_t>(index)].completeError(
          std::make_exception_ptr(std::runtime_error("four failed")));
    } else {
      ops->completers[static_cast<std::size_t>(index)].complete(index * 10);
    }
    // Has to come before drain(), which may start the next operation; otherwise that one would be
    // counted on top of the finished one.
    --ops->running;
    drain();
  }
  const std::vector<FanOutOutcome<int>> outcomes = test::runUntilComplete(fanOut);
  ASSERT_EQ(outcomes.size(), 10u);
  for (std::size_t index = 0; index < outcomes.size(); ++index) {
    if (index == 4) {
      EXPECT_FALSE(outcomes[index].value);
      EXPECT_TRUE(outcomes[index].error);
    } else {
      EXPECT_EQ(outcomes[index].value, static_cast<int>(index) * 10) << index;
    }
  }
  EXPECT_EQ(ops->started, 10);
  EXPECT_LE(ops->mostRunning, 3);
}

TEST(BoundedFanOut, NothingToStartGivesNoOutcomesAndACancellationFailsTheWhole) {
  // Never completed, so the wait below can end only because a count of 0 starts nothing.
  Completer<int> never;
  EXPECT_TRUE(
      test::runUntilComplete(boundedFanOut<int>(0, 6, [never](std::size_t) { return never.future(); })).empty());

  Completer<int> cancelled;
  Future<std::vector<FanOutOutcome<int>>> fanOut =
      boundedFanOut<int>(2, 6, [cancelled](std::size_t) { return cancelled.future(); });
  // Unlike the runtime_error above, a CancelledError does not become an outcome: it fails the
  // whole future.
  cancelled.completeError(std::make_exception_ptr(CancelledError()));
  EXPECT_THROW((void)test::runUntilComplete(fanOut), CancelledError);
}

}  // namespace
}  // namespace tessarel::platform
