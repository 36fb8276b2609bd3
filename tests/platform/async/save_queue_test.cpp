/*
 * Checks how a save queue merges, delays, orders and retries values per key, and how its scope
 * keeps it alive and drains it. The save function given to the queue records each call and returns
 * a future that stays pending until the test ends it, so a test decides when and how a save
 * finishes. Values are small field maps, which makes visible which puts were merged into a call.
 * Time is virtual, and tests that check a debounce or a limit move it by hand.
 */
#include "platform/async/save_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/run_loop.h"

namespace tessarel::platform::save_queue_test {
namespace {

using namespace std::chrono_literals;

using Patch = std::map<std::string, int>;
using Queue = SaveQueue<std::string, Patch>;

// Saves that the test ends one by one: each call is recorded with the virtual instant it started at.
struct Saves {
  struct Call {
    std::string key;
    Patch value;
    std::int64_t at = 0;
    Completer<void> done;
  };
  VirtualClock* clock = nullptr;
  std::vector<Call> calls;

  Queue::Save save() {
    return [this](std::string key, Patch value) {
      Completer<void> done;
      // The stored completer and the local one share a state, so ending the recorded call later
      // settles the future returned here.
      calls.push_back({key, value, clock->wallMillis() - 1'000'000, done});
      return done.future();
    };
  }
  void succeed(std::size_t index) {
    calls.at(index).done.complete();
    // Turning the loop lets the queue react to the result, for instance by starting the key's next
    // save, before the test looks again.
    test::runPendingEvents();
  }
  void fail(std::size_t index) {
    calls.at(index).done.completeError(std::make_exception_ptr(std::runtime_error("refused")));
    test::runPendingEvents();
  }
};

// Fields of the newer patch win and the others stay: {quantity 1, unit 1} merged with {unit 2}
// gives {quantity 1, unit 2}.
void mergePatch(Patch& into, Patch next) {
  for (auto& [field, value] : next) into[field] = value;
}

class SaveQueueTest : public testing::Test {
 protected:
  // The save function reads the clock through this pointer, so it has to be set before a queue
  // makes its first call.
  SaveQueueTest() { saves_.clock = &clock_; }

  std::shared_ptr<Queue> make(Clock::Duration debounce, bool holdBehindFailure = false) {
    return Queue::create(saves_.save(),
                         {.name = "items",
                          .describe = [](const std::string& key) { return key; },
                          .debounce = debounce,
                          .merge = mergePatch,
                          .holdBehindFailure = holdBehindFailure},
                         scope_);
  }

  VirtualClock clock_{1'000'000};
  // Refers to clock_, which must therefore stay declared above it so that it is built first and
  // destroyed last.
  ScopedClock installed_{clock_};
  SaveScope scope_;
  Saves saves_;
};

TEST_F(SaveQueueTest, PutsOfAKeyMergeIntoOneSaveADebounceAfterTheLastAndOtherKeysKeepTheirOwnTimers) {
  clock_.setAutoAdvance(false);
  const std::shared_ptr<Queue> queue = make(1000ms);
  queue->put("a", {{"quantity", 1}});
  clock_.advance(600ms);
  queue->put("a", {{"unit", 2}});
  queue->put("b", {{"quantity", 7}});
  // Brings the clock to 1599. The second put of a at 600 restarted its debounce, so it is due at
  // 1600 and not at 1000; b was first put at 600 and is due then too.
  clock_.advance(999ms);
  ASSERT_TRUE(saves_.calls.empty());
  EXPECT_TRUE(queue->isWaiting("a"));
  clock_.advance(1ms);
  ASSERT_EQ(saves_.calls.size(), 2U);
  EXPECT_EQ(saves_.calls[0].value, (Patch{{"quantity", 1}, {"unit", 2}}));
  EXPECT_EQ(saves_.calls[0].at, 1600);
  EXPECT_EQ(saves_.calls[1].key, "b");
  EXPECT_TRUE(queue->isSaving("a"));
  EXPECT_FALSE(queue->isWaiting("a"));
}

TEST_F(SaveQueueTest, OneSavePerKeyRunsAtATimeAndWhatComesMeanwhileGoesNextAsOne) {
  // With no debounce a put to an idle key calls the save function before it returns, so the calls
  // can be counted without turning the loop.
  const std::shared_ptr<Queue> queue = make(0ms);
  queue->put("a", {{"quantity", 1}});
  queue->put("a", {{"quantity", 2}});
  queue->put("a", {{"unit", 3}});
  queue->put("b", {{"margin", 4}});
  ASSERT_EQ(saves_.calls.size(), 2U) << "a's second and third wait; b does not wait for a";
  EXPECT_EQ(saves_.calls[0].value, (Patch{{"quantity", 1}}));
  saves_.succeed(0);
  ASSERT_EQ(saves_.calls.size(), 3U);
  // Index 2, because b's save took index 1. The two waiting puts of a were merged while its first
  // save ran.
  EXPECT_EQ(saves_.calls[2].value, (Patch{{"quantity", 2}, {"unit", 3}}));
  saves_.succeed(1);
  saves_.succeed(2);
  EXPECT_FALSE(queue->busy());
  EXPECT_TRUE(scope_.idle());
}

TEST_F(SaveQueueTest, AFailedValueGoesOutUnderTheNextPutOrARetryAndIsNamedAsUnsavedMeanwhile) {
  const std::shared_ptr<Queue> queue = make(0ms);
  queue->put("a", {{"quantity", 1}, {"unit", 1}});
  saves_.fail(0);
  EXPECT_TRUE(queue->hasFailed("a"));
  // A failed value is kept but not sent again by itself, so the key counts as failed and not as
  // busy.
  EXPECT_FALSE(queue->busy("a"));
  EXPECT_EQ(queue->unsaved(), std::vector<std::string>{"items a: its last save failed"});
  queue->put("a", {{"unit", 2}});
  ASSERT_EQ(saves_.calls.size(), 2U);
  EXPECT_EQ(saves_.calls[1].value, (Patch{{"quantity", 1}, {"unit", 2}}));
  saves_.fail(1);
  // No new value is needed: the retry sends what the failed save carried, including the fields
  // merged into it.
  Future<void> retried = queue->retry("a");
  ASSERT_EQ(saves_.calls.size(), 3U);
  EXPECT_EQ(saves_.calls[2].value, (Patch{{"quantity", 1}, {"unit", 2}}));
  saves_.succeed(2);
  test::runUntilComplete(retried);
  EXPECT_FALSE(queue->hasFailed("a"));
  EXPECT_TRUE(queue->unsaved().empty());
}

TEST_F(SaveQueueTest, WhatWaitedBehindAFailureIsSentNextUnlessTheQueueHoldsItWithTheFailure) {
  for (const bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "held" : "sent");
    // Both rounds share one recorder, so it is emptied to let the indices start at 0 again.
    saves_.calls.clear();
    const std::shared_ptr<Queue> queue = make(0ms, hold);
    queue->put("a", {{"quantity", 1}});
    queue->put("a", {{"unit", 2}});
    saves_.fail(0);
    // A holding queue leaves the waiting patch with the failed one until it is asked to retry. The
    // other queue has already sent both, merged, when fail() returns.
    if (hold) {
      EXPECT_EQ(saves_.calls.size(), 1U);
      EXPECT_TRUE(queue->hasFailed("a"));
      (void)queue->retry("a");
    }
    ASSERT_EQ(saves_.calls.size(), 2U);
    EXPECT_EQ(saves_.calls[1].value, (Patch{{"quantity", 1}, {"unit", 2}}));
    saves_.succeed(1);
  }
}

TEST_F(SaveQueueTest, PutAndWaitReportsTheSaveThatCarriedTheValueAndFlushSendsAtOnce) {
  clock_.setAutoAdvance(false);
  const std::shared_ptr<Queue> queue = make(5000ms);
  Future<void> first = queue->putAndWait("a", {{"quantity", 1}});
  Future<void> second = queue->putAndWait("a", {{"unit", 1}});
  Future<void> flushed = queue->flush();
  ASSERT_EQ(saves_.calls.size(), 1U) << "no waiting for the debounce";
  EXPECT_FALSE(flushed.isReady());
  saves_.fail(0);
  // Both patches travelled in one call, so its error reaches both waiters.
  EXPECT_THROW(test::runUntilComplete(first), std::runtime_error);
  EXPECT_THROW(test::runUntilComplete(second), std::runtime_error);
  // The flush completes without an error although its save failed: it tells that the sending is
  // over, not that it succeeded.
  test::runUntilComplete(flushed);
  Future<void> third = queue->putAndWait("a", {{"margin", 3}});
  Future<void> flushedAgain = queue->flush("a");
  ASSERT_EQ(saves_.calls.size(), 2U);
  // The failed patch was kept through the flush and goes out under the new one.
  EXPECT_EQ(saves_.calls[1].value, (Patch{{"quantity", 1}, {"unit", 1}, {"margin", 3}}));
  saves_.succeed(1);
  test::runUntilComplete(third);
  test::runUntilComplete(flushedAgain);
}

TEST_F(SaveQueueTest, AQueueWhoseOwnerLetGoStillSavesAndIsFreedOnceIdle) {
  std::weak_ptr<Queue> weak;
  {
    const std::shared_ptr<Queue> queue = make(1000ms);
    queue->put("a", {{"quantity", 1}});
    weak = queue;
  }
  EXPECT_FALSE(weak.expired()) << "its scope holds it while it has work";
  EXPECT_FALSE(scope_.idle());
  // Automatic advancing is left on in this test, so running the loop also carries the clock past
  // the debounce.
  test::runLoopUntil([this] { return !saves_.calls.empty(); });
  ASSERT_EQ(saves_.calls.size(), 1U);
  saves_.succeed(0);
  // Waits on the weak pointer instead of checking at once, because the scope may let go of the
  // queue in a later turn than the one that ended the save.
  test::runLoopUntil([&weak] { return weak.expired(); });
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(scope_.idle());
}

TEST_F(SaveQueueTest, ADrainFlushesEveryQueueWaitsForFlowsAndNamesWhatItHadToLeaveAtTheLimit) {
  clock_.setAutoAdvance(false);
  const std::shared_ptr<Queue> queue = make(1000ms);
  queue->put("a", {{"quantity", 1}});
  queue->put("b", {{"quantity", 2}});
  Completer<void> flow;
  scope_.run("sending quote q1", flow.future());
  Future<std::vector<std::string>> draining = scope_.drain(5000ms);
  ASSERT_EQ(saves_.calls.size(), 2U) << "flushed without waiting for the debounce";
  // Only a is finished, so b and the flow are what the drain still has to wait for and name.
  saves_.succeed(0);
  // One millisecond short of the limit. The next step reaches 5000, and the drain then ends with a
  // list of what is left instead of an error.
  clock_.advance(4999ms);
  EXPECT_FALSE(draining.isReady());
  clock_.advance(1ms);
  EXPECT_EQ(test::runUntilComplete(draining), (std::vector<std::string>{"sending quote q1", "items b: not saved yet"}));

  // The save and the flow were still running after the drain gave up on them, and ending them now
  // leaves the scope with nothing to wait for.
  saves_.succeed(1);
  flow.complete();
  test::runPendingEvents();
  Future<std::vector<std::string>> again = scope_.drain(5000ms);
  // The clock stands still here, so the second drain can finish only because nothing is left, not
  // because its limit passed.
  test::runPendingEvents();
  EXPECT_EQ(test::runUntilComplete(again), std::vector<std::string>{}) << "done as soon as nothing is left";
}

}  // namespace
}  // namespace tessarel::platform::save_queue_test
