/*
 * Checks that authenticatedChatSessionProvider turns true on sign-in and false on sign-out, by
 * driving the fake auth controller and recording each value a listener gets.
 */
#include "shared/src/widgets/chat/state/authenticated_chat_session_provider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/state/provider_container.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/run_loop.h"

namespace tessarel::authenticated_chat_session_provider_test {
namespace {

TEST(AuthenticatedChatSessionProviderTest, FollowsTheSignedInUser) {
  test::ScopedFakeAuthSeam seam;
  platform::ProviderContainer container;
  std::vector<bool> seen;
  // The listener is called with the current value first, so the false from before auth has settled
  // is recorded too. The next false is delivered although the value is equal, which is why the
  // list starts with two.
  const platform::ProviderSubscription listening = container.listenWithCurrent(
      authenticatedChatSessionProvider, [&seen](const bool*, const bool& now) { seen.push_back(now); });
  test::runPendingEvents();
  auto& auth = container.notifier(test::fakeAuthControllerProvider);
  auth.signIn("u1");
  test::runPendingEvents();
  EXPECT_TRUE(container.read(authenticatedChatSessionProvider));
  auth.signOut();
  test::runPendingEvents();
  EXPECT_FALSE(container.read(authenticatedChatSessionProvider));
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false})) << "restoring, signed out, in, out";
}

}  // namespace
}  // namespace tessarel::authenticated_chat_session_provider_test
