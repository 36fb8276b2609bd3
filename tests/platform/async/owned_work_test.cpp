/*
 * Runs the owned-work helpers on the test event loop and checks when work runs, whether it still
 * runs once its owner is gone, and where its error ends up. The fixture installs an
 * unobserved-error handler that collects messages in a list, and tests of detached work read that
 * list. Tests typically start work against a scope, settle it through completers, then turn the
 * loop before looking at results, so that queued work has had its turn. The later tests reduce a
 * future's end to a string, which lets values, errors and cancellations be compared alike.
 */
#include "platform/async/owned_work.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/async/clock.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform::owned_work_test {
namespace {

using namespace std::chrono_literals;

class OwnedWork : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so TearDown has to replace it with an empty one before
    // the fixture dies. Otherwise an error reported later would be written to a destroyed list.
    setUnobservedErrorHandler([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reported.push_back(e.what());
      }
    });
  }
  void TearDown() override { setUnobservedErrorHandler({}); }

  std::vector<std::string> reported;
};

// Parameters are taken by value so that they live in the coroutine's frame and outlast the
// caller's temporaries. The caller's completer still opens the gate, since copies of a completer
// share one state.
Future<void> failAfter(Completer<void> gate, std::string message) {
  Future<void> opened = gate.future();
  co_await opened;
  throw std::runtime_error(message);
}

TEST_F(OwnedWork, ASpawnedFailureIsReportedOnceAndASuccessNot) {
  CancellationScope scope;
  Completer<void> failing;
  Completer<void> passing;
  spawn(scope, failAfter(failing, "lost"));
  spawn(scope, passing.future());
  failing.complete();
  passing.complete();
  test::runPendingEvents();
  EXPECT_EQ(reported, std::vector<std::string>{"lost"});
}

TEST_F(OwnedWork, NothingIsReportedOfWorkThatFailsOrIsCancelledAfterItsOwnerWent) {
  Completer<void> late;
  Completer<void> cancelled;
  {
    // This scope ends with the block while both futures are still pending, so both endings below
    // come after the owner.
    CancellationScope scope;
    spawn(scope, failAfter(late, "after the owner"));
    spawn(scope, cancelled.future());
  }
  late.complete();
  cancelled.completeError(std::make_exception_ptr(CancelledError()));
  test::runPendingEvents();
  EXPECT_TRUE(reported.empty());
}

TEST_F(OwnedWork, RunLaterRunsInALaterTurnAndNotAtAllOnceItsOwnerWent) {
  std::vector<std::string> ran;
  CancellationScope kept;
  // Held by pointer so that this owner can be ended after its action is queued but before the loop
  // turns.
  auto gone = std::make_unique<CancellationScope>();
  auto captured = std::make_shared<int>(0);
  runLater(kept, [&ran] { ran.push_back("idle"); });
  runAfterFrame(kept, [&ran] { ran.push_back("after frame"); });
  runLater(*gone, [&ran, captured] { ran.push_back("gone"); });
  EXPECT_TRUE(ran.empty());
  gone.reset();
  test::runPendingEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"idle", "after frame"}));
  // A count of 1 shows that the skipped action was destroyed along with its captures, not merely
  // left unrun.
  EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(OwnedWork, AnActionThatThrowsIsReportedAndTheLoopGoesOn) {
  CancellationScope scope;
  bool next = false;
  runLater(scope, [] { throw std::runtime_error("idle failed"); });
  // Queued behind the throwing action, so it runs only if the exception did not stop the loop.
  runLater(scope, [&next] { next = true; });
  test::runPendingEvents();
  EXPECT_EQ(reported, std::vector<std::string>{"idle failed"});
  EXPECT_TRUE(next);
}

TEST_F(OwnedWork, CoalescedLaterRunsOnceATurnAndAgainWhenAskedFromItsRun) {
  CancellationScope scope;
  int runs = 0;
  // Declared before it is assigned because the action captures the pointer by reference and calls
  // request() on the object that owns it.
  std::unique_ptr<CoalescedLater> later;
  later = std::make_unique<CoalescedLater>(scope, [&] {
    // Only the first run asks again. The two requests below give run 1, its own request gives run
    // 2, and then it stops; without the condition each run would queue another.
    if (++runs == 1) later->request();
  });
  later->request();
  later->request();
  EXPECT_EQ(runs, 0);
  test::runPendingEvents();
  EXPECT_EQ(runs, 2);
}

TEST_F(OwnedWork, CoalescedLaterRunsNotOnceItOrItsOwnerWent) {
  struct Case {
    const char* name;
    bool cancelOwner;
  };
  for (const Case& c : {Case{"the owner's scope is cancelled", true}, Case{"it is destroyed", false}}) {
    SCOPED_TRACE(c.name);
    CancellationScope scope;
    bool ran = false;
    auto later = std::make_unique<CoalescedLater>(scope, [&ran] { ran = true; });
    later->request();
    if (c.cancelOwner) {
      scope.cancel();
    } else {
      later.reset();
    }
    test::runPendingEvents();
    EXPECT_FALSE(ran);
  }
}

TEST_F(OwnedWork, DestroyLaterDestroysInALaterTurn) {
  std::weak_ptr<int> watch;
  {
    auto shared = std::make_shared<int>(0);
    watch = shared;
    // After the move the heap-held pointer is the sole owner of the int, so the watch expires
    // exactly when that pointer is destroyed.
    destroyLater(std::make_unique<std::shared_ptr<int>>(std::move(shared)));
  }
  EXPECT_FALSE(watch.expired());
  test::runPendingEvents();
  EXPECT_TRUE(watch.expired());
}

// Turns the end of the work into text: "ok" for a value, otherwise the error's message. With the
// rethrown mode a cancellation leaves at the co_await, before the try block, so this coroutine's
// own future fails with it.
Future<std::string> outcome(Future<int> work, Cancellation cancellation = Cancellation::rethrown) {
  Future<std::exception_ptr> failing = failureOf(work, cancellation);
  std::exception_ptr error = co_await failing;
  if (!error) co_return "ok";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    co_return e.what();
  }
}

TEST_F(OwnedWork, FailureOfGivesNoneOrTheErrorAndPassesACancellationOn) {
  EXPECT_EQ(test::runUntilComplete(outcome(Future<int>::ready(1))), "ok");
  EXPECT_EQ(test::runUntilComplete(outcome(Future<int>::failed(std::make_exception_ptr(std::runtime_error("no"))))),
            "no");
  Future<std::string> cancelled = outcome(Future<int>::failed(std::make_exception_ptr(CancelledError())));
  EXPECT_THROW(test::runUntilComplete(cancelled), CancelledError);
}

TEST_F(OwnedWork, FailureOfCanHandACancellationBackForAFlowThatEndsQuietly) {
  Future<std::string> cancelled =
      outcome(Future<int>::failed(std::make_exception_ptr(CancelledError())), Cancellation::returned);
  // In the returned mode the cancellation arrives as an ordinary exception_ptr, so outcome catches
  // it and completes with its message instead of failing.
  EXPECT_EQ(test::runUntilComplete(cancelled), CancelledError().what());
  EXPECT_EQ(test::runUntilComplete(outcome(Future<int>::ready(1), Cancellation::returned)), "ok");
}

// The steps' future is started before failureOf sees it, so a throw before the first await is its failure too.
Future<int> failingBeforeItsFirstAwait(bool fail, Future<int> later) {
  if (fail) throw std::runtime_error("at once");
  co_return co_await later + 1;
}

TEST_F(OwnedWork, FailureOfSeesAThrowOfTheStepsBeforeTheirFirstAwait) {
  Completer<int> later;
  Future<int> failing = failingBeforeItsFirstAwait(true, later.future());
  EXPECT_EQ(test::runUntilComplete(outcome(failing)), "at once");
  Future<int> steps = failingBeforeItsFirstAwait(false, later.future());
  // The outcome is requested while the steps still wait on the completer, so this covers work that
  // is unfinished when failureOf gets it.
  Future<std::string> succeeding = outcome(steps);
  later.complete(41);
  EXPECT_EQ(test::runUntilComplete(succeeding), "ok");
  // The value stays readable after failureOf has watched the work: 41 from the completer plus 1.
  EXPECT_EQ(steps.get(), 42);
}

// What the settled step saw, and how the work ended for its awaiter.
struct SettledSeen {
  std::vector<std::string> steps;
  std::string ended;
};

template <class T>
SettledSeen settledOutcome(Future<T> work) {
  SettledSeen seen;
  // The step holds a reference to a local, which is sound because the loop runs below until the
  // future has ended, before this function returns.
  Future<T> settling = whenSettled(std::move(work), [&seen] { seen.steps.push_back("settled"); });
  try {
    if constexpr (std::is_void_v<T>) {
      test::runUntilComplete(settling);
      seen.ended = "done";
    } else {
      seen.ended = "value " + std::to_string(test::runUntilComplete(settling));
    }
  } catch (const CancelledError&) {
    // Has to stand before the std::exception handler, which would also match a cancellation and
    // record its message instead.
    seen.ended = "cancelled";
  } catch (const std::exception& e) {
    seen.ended = e.what();
  }
  return seen;
}

TEST_F(OwnedWork, WhenSettledRunsItsStepOnceHoweverTheWorkEndsAndPassesTheOutcomeOn) {
  const std::exception_ptr failed = std::make_exception_ptr(std::runtime_error("no"));
  const std::exception_ptr cancelled = std::make_exception_ptr(CancelledError());
  // Each row runs its work to the end while the array is being built; the loop below only
  // compares.
  const struct {
    SettledSeen seen;
    std::string ended;
  } cases[] = {
      {settledOutcome(Future<int>::ready(7)), "value 7"},
      {settledOutcome(Future<int>::failed(failed)), "no"},
      {settledOutcome(Future<int>::failed(cancelled)), "cancelled"},
      {settledOutcome(Future<void>::ready()), "done"},
      {settledOutcome(Future<void>::failed(failed)), "no"},
      {settledOutcome(Future<void>::failed(cancelled)), "cancelled"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(each.seen.ended, each.ended);
    EXPECT_EQ(each.seen.steps, std::vector<std::string>{"settled"}) << each.ended;
  }
}

TEST_F(OwnedWork, WhenSettledRunsItsStepOnlyOnceTheWorkHasEnded) {
  Completer<int> later;
  bool settled = false;
  Future<int> settling = whenSettled(later.future(), [&settled] { settled = true; });
  // Turning the loop with the work still pending gives a step that runs too early the chance to
  // show itself.
  test::runPendingEvents();
  EXPECT_FALSE(settled);
  later.complete(3);
  EXPECT_EQ(test::runUntilComplete(settling), 3);
  EXPECT_TRUE(settled);
}

}  // namespace
}  // namespace tessarel::platform::owned_work_test
