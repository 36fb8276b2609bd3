/*
 * Tests Future and Completer together with the coroutines built on them: how values and errors
 * reach awaiters, when awaiters resume, and when a value is moved or copied. Most coroutines here
 * wait on a gate, a Completer<void> the test completes when it wants them to go on. Completing a
 * future only schedules its awaiters, so the tests run the main loop before they look at results.
 * The tests of unobserved errors share a handler that their fixture installs and removes.
 */
#include "platform/async/future.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/main_loop.h"
#include "platform/async/owned_work.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform::future_test {
namespace {

using test::runUntilComplete;

Future<int> failDeepest(Future<void> gate) {
  co_await gate;
  throw std::runtime_error("deep failure");
}

// Has no handler of its own: the failure surfaces at the co_await, skips the addition and fails
// this coroutine's future in turn. outer() passes it on in the same way up to caller().
Future<int> middle(Future<void> gate) {
  int value = co_await failDeepest(gate);
  co_return value + 1;
}

Future<int> outer(Future<void> gate) {
  int value = co_await middle(gate);
  co_return value + 1;
}

Future<std::string> caller(Future<void> gate) {
  try {
    int value = co_await outer(gate);
    co_return "value " + std::to_string(value);
  } catch (const std::runtime_error& error) {
    co_return std::string("caught: ") + error.what();
  }
}

TEST(Future, AnExceptionThrownThreeAwaitsDeepReachesTheAwaitingCaller) {
  Completer<void> gate;
  Future<std::string> result = caller(gate.future());
  // The closed gate keeps the whole chain suspended, so the exception is thrown after a resumption
  // and not during the first call.
  EXPECT_FALSE(result.isReady());
  gate.complete();
  EXPECT_EQ(runUntilComplete(result), "caught: deep failure");
}

Future<std::string> awaitAndTag(Future<std::string> source, std::string tag) {
  std::string value = co_await source;
  co_return tag + value;
}

TEST(Future, TwoAwaitersOfOneFutureBothGetItsValue) {
  // Both awaiters are registered before the completion, and neither may take the value away from
  // the other.
  Completer<std::string> completer;
  Future<std::string> first = awaitAndTag(completer.future(), "a:");
  Future<std::string> second = awaitAndTag(completer.future(), "b:");
  completer.complete("shared");
  EXPECT_EQ(runUntilComplete(first), "a:shared");
  EXPECT_EQ(runUntilComplete(second), "b:shared");
}

Future<void> appendAfter(Future<void> gate, std::vector<std::string>* log) {
  co_await gate;
  log->push_back("resumed");
}

TEST(Future, CompletingResumesAwaitersOnTheMainLoopNotInsideComplete) {
  std::vector<std::string> log;
  Completer<void> gate;
  Future<void> done = appendAfter(gate.future(), &log);
  // If this resumed the awaiter directly, "resumed" would come first in the log, and code after a
  // complete() could find its state changed under it.
  gate.complete();
  log.push_back("complete returned");
  runUntilComplete(done);
  EXPECT_EQ(log, (std::vector<std::string>{"complete returned", "resumed"}));
}

// Completes `next` only after logging, which lets one coroutine release another. The default is a
// fresh Completer that nobody waits on, so completing it has no effect.
Future<void> logAfter(Future<void> gate, std::vector<std::string>* log, std::string name, Completer<void> next = {}) {
  co_await gate;
  log->push_back(name);
  next.complete();
}

TEST(Future, AFutureCompletedInACallbackOfTheLoopResumesItsAwaiterInTheSameTurn) {
  std::vector<std::string> log;
  Completer<void> gate;
  Future<void> done = logAfter(gate.future(), &log, "resumed");
  // The gate is captured by copy; copies of a Completer complete the same future.
  postToMainLoop([gate, &log] {
    gate.complete();
    log.push_back("callback done");
  });
  // A single turn must be enough for both entries: the continuation may not slip to the next one.
  test::runOneTurn();
  EXPECT_EQ(log, (std::vector<std::string>{"callback done", "resumed"}));
  EXPECT_TRUE(done.isReady());
}

TEST(Future, ContinuationsResumeInTheOrderTheirFuturesCompleted) {
  struct Case {
    const char* name;
    // Run inside one callback of the loop (or, when `inScope` is false, outside every callback).
    std::function<void(Completer<void>&, Completer<void>&, std::vector<std::string>&)> act;
    bool inScope;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"two completions in one callback",
       [](auto& a, auto& b, auto&) { a.complete(), b.complete(); },
       true,
       {"a", "b"}},
      {"the future completed first resumes first",
       [](auto& a, auto& b, auto&) { b.complete(), a.complete(); },
       true,
       {"b", "a"}},
      {"a task posted before the completion runs before the continuation",
       [](auto& a, auto&, auto& log) {
         // Queued before a.complete(), so it also runs before the continuation which that call
         // schedules.
         postToMainLoop([&log] { log.push_back("posted"); });
         a.complete();
       },
       true,
       {"posted", "a", "b"}},
      {"outside every callback the continuation waits for the loop",
       [](auto& a, auto&, auto& log) {
         // Only "a" is completed here; "b" follows when the first coroutine resumes and completes
         // it.
         a.complete();
         log.push_back("returned");
       },
       false,
       {"returned", "a", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Completer<void> a;
    Completer<void> b;
    // "a" completes "b" when it resumes.
    Future<void> first = logAfter(a.future(), &log, "a", b);
    Future<void> second = logAfter(b.future(), &log, "b");
    if (c.inScope) {
      // Makes the calls in act count as made inside a callback of the loop; the scope lasts just
      // for this branch.
      LoopCallbackScope scope;
      c.act(a, b, log);
    } else {
      c.act(a, b, log);
    }
    EXPECT_TRUE(test::runLoopUntil([&second] { return second.isReady(); })) << c.name;
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(Future, ReadyAndFailedFuturesAnswerWithoutTheLoop) {
  Future<int> ready = Future<int>::ready(7);
  EXPECT_TRUE(ready.isReady());
  EXPECT_FALSE(ready.hasError());
  EXPECT_EQ(ready.get(), 7);

  Future<int> failed = Future<int>::failed(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_TRUE(failed.isReady());
  EXPECT_TRUE(failed.hasError());
  EXPECT_THROW((void)failed.get(), std::runtime_error);

  Completer<int> pending;
  EXPECT_FALSE(pending.future().isReady());
  // get() does not wait: on a pending future it throws logic_error.
  EXPECT_THROW((void)pending.future().get(), std::logic_error);
  EXPECT_TRUE(Future<void>::ready().isReady());
}

TEST(Future, OnCompleteRunsInALaterIterationEvenWhenAlreadyComplete) {
  Future<int> ready = Future<int>::ready(3);
  int seen = 0;
  ready.onComplete([&seen](const Future<int>& future) { seen = future.get(); });
  // Still 0 because the callback is not run inside onComplete(), so a caller can finish its own
  // setup first.
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(test::runLoopUntil([&seen] { return seen == 3; }));
}

TEST(Completer, OnlyTheFirstCompletionCounts) {
  Completer<int> completer;
  EXPECT_TRUE(completer.complete(1));
  // The result tells the caller whether its completion was the one that counted. A late value or
  // error is discarded.
  EXPECT_FALSE(completer.complete(2));
  EXPECT_FALSE(completer.completeError(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_TRUE(completer.isCompleted());
  EXPECT_EQ(completer.future().get(), 1);
}

TEST(Completer, DroppedWithoutCompletingFailsItsFutureWithBrokenPromise) {
  Future<int> orphan;
  {
    // The only Completer of this future, so the end of the block leaves nobody to complete it; it
    // fails instead of staying pending for ever.
    Completer<int> completer;
    orphan = completer.future();
  }
  EXPECT_THROW(runUntilComplete(orphan), BrokenPromiseError);
}

class UnobservedErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    setUnobservedErrorHandler([this](std::exception_ptr error) {
      try {
        // An exception_ptr can be read only by throwing it again and catching it.
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reported.push_back(e.what());
      }
    });
  }
  // The installed handler captures this fixture, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override { setUnobservedErrorHandler({}); }

  std::vector<std::string> reported;
};

Future<void> failLater(Future<void> gate) {
  co_await gate;
  throw std::runtime_error("nobody listens");
}

TEST_F(UnobservedErrors, AFailedFutureThatNobodyAwaitsIsReportedWhenItGoes) {
  Completer<void> gate;
  { Future<void> dropped = failLater(gate.future()); }
  // The future is already gone while its coroutine still waits at the gate; the failure comes only
  // now, with nobody left to see it.
  gate.complete();
  EXPECT_TRUE(test::runLoopUntil([this] { return !reported.empty(); }));
  EXPECT_EQ(reported, std::vector<std::string>{"nobody listens"});
}

TEST_F(UnobservedErrors, AwaitedCancelledAndDroppedFailuresAreNotReported) {
  {
    Completer<void> gate;
    Future<void> awaited = failLater(gate.future());
    gate.complete();
    EXPECT_THROW(runUntilComplete(awaited), std::runtime_error);
  }
  { Future<void> cancelled = Future<void>::failed(std::make_exception_ptr(CancelledError())); }
  {
    Completer<void> gate;
    Future<void> dropped = failLater(gate.future());
    // Called while the work is still pending, so it has to cover a failure that comes later. The
    // call further down covers one that has already happened.
    dropped.dropFailure();
    gate.complete();
    EXPECT_TRUE(test::runLoopUntil([&dropped] { return dropped.isReady(); }));
  }
  Future<void>::failed(std::make_exception_ptr(std::runtime_error("dropped at once"))).dropFailure();
  EXPECT_TRUE(reported.empty());
}

Future<int> plusOne(int value) { co_return value + 1; }

Future<int> sumInALoop() {
  int total = 0;
  // Each round awaits a new temporary future and feeds its value into the next, so one lost or
  // stale value would leave the total short of 1000.
  for (int i = 0; i < 1000; ++i) total = co_await plusOne(total);
  co_return total;
}

TEST(Future, AwaitingAFunctionResultInALoopKeepsEveryValue) { EXPECT_EQ(runUntilComplete(sumInALoop()), 1000); }

template <class Job>
Future<std::string> callLater(Job job) {
  // The job is a by-value parameter and so part of the coroutine's frame, which keeps its captures
  // alive across this await.
  co_await Future<void>::ready();
  co_return job();
}

Future<std::string> awaitNamedJob(std::string text) {
  // GCC 12 double-destroys a capturing lambda written inside the co_await expression; naming the future avoids it.
  Future<std::string> pending = callLater([text] { return text + text; });
  std::string doubled = co_await pending;
  co_return doubled;
}

TEST(Future, AwaitingANamedFutureOfACapturingJobKeepsItsCaptures) {
  // Long enough to be stored on the heap, so captures destroyed too early or twice would not go
  // unnoticed as easily as with a short text.
  const std::string text(100, 'x');
  EXPECT_EQ(runUntilComplete(awaitNamedJob(text)), text + text);
}

// Counts the copies made of it; moves are free.
struct CopyCounted {
  // Points to a counter owned by the test, so copies made inside futures and frames that are long
  // gone are still counted.
  int* copies;
  explicit CopyCounted(int* counter) : copies(counter) {}
  CopyCounted(const CopyCounted& other) : copies(other.copies) { ++*copies; }
  // A defaulted move copies the pointer and leaves the count alone.
  CopyCounted(CopyCounted&&) noexcept = default;
  CopyCounted& operator=(const CopyCounted& other) {
    copies = other.copies;
    ++*copies;
    return *this;
  }
  CopyCounted& operator=(CopyCounted&&) noexcept = default;
};

Future<CopyCounted> makeCounted(Future<void> gate, int* copies) {
  co_await gate;
  co_return CopyCounted(copies);
}

Future<int> awaitCountedOnce(Future<void> gate, int* copies) {
  // The awaited future is a temporary that nobody else holds, so its value can be moved out.
  CopyCounted value = co_await makeCounted(gate, copies);
  Future<CopyCounted> named = makeCounted(Future<void>::ready(), copies);
  // A named future has to be given up with std::move to be taken from in the same way.
  CopyCounted moved = co_await std::move(named);
  // Both values point to the same counter, so a single copy would give 1 + 1 = 2; only no copy at
  // all gives 0.
  co_return *value.copies + *moved.copies;
}

TEST(Future, TheSoleAwaiterOfAFutureTakesItsValueWithoutACopy) {
  int copies = 0;
  Completer<void> gate;
  Future<int> result = awaitCountedOnce(gate.future(), &copies);
  gate.complete();
  EXPECT_EQ(runUntilComplete(result), 0);
  EXPECT_EQ(copies, 0);
}

Future<int> awaitCountedTwice(Future<CopyCounted> shared) {
  // Awaited as a named future that is used again, so the value has to stay in it and each await
  // makes one copy, 2 in all.
  CopyCounted first = co_await shared;
  CopyCounted second = co_await shared;
  co_return first.copies == second.copies ? 1 : 0;
}

TEST(Future, AFutureAwaitedTwiceOrStillHeldElsewhereGivesEachAwaiterTheValue) {
  int copies = 0;
  Completer<CopyCounted> completer;
  // A further handle on the same future; after both awaits it must still have the value.
  Future<CopyCounted> held = completer.future();
  Future<int> twice = awaitCountedTwice(completer.future());
  completer.complete(CopyCounted(&copies));
  EXPECT_EQ(runUntilComplete(twice), 1);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(held.get().copies, &copies);
}

Future<std::unique_ptr<int>> makeBoxed(int value) {
  co_await Future<void>::ready();
  // A unique_ptr cannot be copied, so any step on the way to unbox() that copied the value would
  // not compile.
  co_return std::make_unique<int>(value);
}

Future<int> unbox() {
  std::unique_ptr<int> box = co_await makeBoxed(7);
  co_return *box;
}

TEST(Future, AMoveOnlyValueReachesItsSoleAwaiter) { EXPECT_EQ(runUntilComplete(unbox()), 7); }

Future<CopyCounted> settleCounted(Future<CopyCounted> work, int* settled) {
  // Moving the work in leaves no other holder here; one that remained would force a copy.
  return whenSettled(std::move(work), [settled] { ++*settled; });
}

TEST(Future, WhenSettledHandsOnItsWorksValueWithoutACopy) {
  int copies = 0;
  int settled = 0;
  Future<CopyCounted> done = settleCounted(makeCounted(Future<void>::ready(), &copies), &settled);
  ASSERT_TRUE(test::runLoopUntil([&done] { return done.isReady(); }));
  // Reads the value in place. The zero copies checked below include this get().
  EXPECT_EQ(done.get().copies, &copies);
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(copies, 0);
}

}  // namespace
}  // namespace tessarel::platform::future_test
