#include "platform/async/cancellation.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

TEST(CancellationToken, CancelRunsEachRegisteredCallbackOnceAndCancelsTheGCancellable) {
  CancellationToken token;
  CancellationToken copy = token;
  int kept = 0;
  int dropped = 0;
  CancellationToken::Registration keep = token.onCancel([&kept] { ++kept; });
  {
    CancellationToken::Registration gone = token.onCancel([&dropped] { ++dropped; });
  }
  EXPECT_FALSE(copy.isCancelled());
  copy.cancel();
  copy.cancel();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_TRUE(token.isCancelled());
  EXPECT_TRUE(g_cancellable_is_cancelled(token.gcancellable()));
  EXPECT_THROW(token.throwIfCancelled(), CancelledError);
}

TEST(CancellationToken, ACallbackRegisteredAfterCancellationRunsAtOnce) {
  CancellationToken token;
  token.cancel();
  bool ran = false;
  CancellationToken::Registration registration = token.onCancel([&ran] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tessarel::platform
