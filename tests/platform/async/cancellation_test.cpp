/*
 * Tests how cancellation travels from a CancellationScope through its tokens to registered
 * callbacks and the GCancellable. A scope cancels when told to, when it is destroyed or when a
 * scope it is linked to is cancelled, and its tokens go on answering after it is gone.
 */
#include "platform/async/cancellation.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform::cancellation_test {
namespace {

TEST(CancellationScope, CancelRunsEachRegisteredCallbackOnceAndCancelsTheGCancellable) {
  CancellationScope scope;
  const CancellationToken token = scope.token();
  int kept = 0;
  int dropped = 0;
  CancellationToken::Registration keep = token.onCancel([&kept] { ++kept; });
  {
    // The registration is dropped at the end of this block, which takes the callback out before
    // cancel() could run it.
    CancellationToken::Registration gone = token.onCancel([&dropped] { ++dropped; });
  }
  EXPECT_FALSE(token.isCancelled());
  scope.cancel();
  // A second cancel() changes nothing, so `kept` stays at 1.
  scope.cancel();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_TRUE(token.isCancelled());
  EXPECT_TRUE(g_cancellable_is_cancelled(token.gcancellable()));
  EXPECT_THROW(token.throwIfCancelled(), CancelledError);
}

TEST(CancellationScope, ACallbackRegisteredAfterCancellationRunsAtOnce) {
  CancellationScope scope;
  scope.cancel();
  bool ran = false;
  // Runs inside onCancel() itself; no turn of the main loop is needed before the check.
  CancellationToken::Registration registration = scope.token().onCancel([&ran] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(CancellationScope, TheOwnerGoingCancelsTheWorkItStartedButNotTheWorkOfOthers) {
  auto owner = std::make_unique<CancellationScope>();
  CancellationScope other;
  const CancellationToken started = owner->token();
  const CancellationToken elsewhere = other.token();
  bool stopped = false;
  CancellationToken::Registration registration = started.onCancel([&stopped] { stopped = true; });
  // Destroying the scope cancels it. The token was taken earlier and stays usable.
  owner.reset();
  EXPECT_TRUE(started.isCancelled());
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(elsewhere.isCancelled());
}

TEST(CancellationScope, ALinkedScopeEndsWithAnyOfItsLinksOrAlone) {
  CancellationScope owner;
  CancellationScope caller;
  {
    // Links work in one direction: cancelling `caller` ends `operation`, but neither `operation`
    // nor its sibling link `owner` passes anything upwards.
    CancellationScope operation{owner.token(), caller.token()};
    caller.cancel();
    EXPECT_TRUE(operation.isCancelled());
    EXPECT_FALSE(owner.isCancelled());
  }
  CancellationScope alone{owner.token()};
  alone.cancel();
  EXPECT_FALSE(owner.isCancelled());
  owner.cancel();
  // Linking to a token that is already cancelled gives a scope that is cancelled from the start.
  CancellationScope late{owner.token()};
  EXPECT_TRUE(late.isCancelled());
}

TEST(CancellationToken, ADefaultTokenIsNeverCancelledAndHasNoCancellable) {
  const CancellationToken none;
  EXPECT_FALSE(none.isCancelled());
  EXPECT_NO_THROW(none.throwIfCancelled());
  EXPECT_EQ(none.gcancellable(), nullptr);
  bool ran = false;
  // Registering is allowed even though nothing can ever cancel this token; the callback is simply
  // not run.
  CancellationToken::Registration registration = none.onCancel([&ran] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tessarel::platform::cancellation_test
