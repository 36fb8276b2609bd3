#include "app/services/providers/sign_out_everywhere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/async/save_scope.h"
#include "platform/identity/cognito_client.h"
#include "tests/app/core/session_test_env.h"

namespace tessarel::test::sign_out_everywhere_test {
namespace {

class SignOutEverywhereTest : public SessionTest {
 protected:
  SignOutEverywhereTest() {
    identity_.addUser(kUserEmail, kUserPassword, {{"email", kUserEmail}, {"given_name", "Ada"}});
    serveKnownUser();
    signInToIdentity();
    runUntilComplete(controller().initializeFromSession());
    settle();
  }
  ~SignOutEverywhereTest() override {
    // The application's saves outlive the test: nothing of this one may stay in them.
    save_.complete();
    settle();
  }

  bool signedIn() { return clients_->identity()->isSignedIn() && currentUser(); }

  platform::Completer<void> save_;
};

TEST_F(SignOutEverywhereTest, ASaveUnderWayReachesTheServerWithTheUsersSessionBeforeItGoes) {
  ASSERT_TRUE(signedIn());
  platform::SaveScope::application().run("the note typed last", save_.future());

  platform::Future<void> signingOut = signOutEverywhere(container_);
  settle();
  EXPECT_TRUE(signedIn()) << "the save still runs with the user's session";

  save_.complete();
  runUntilComplete(signingOut);
  EXPECT_FALSE(clients_->identity()->isSignedIn());
  EXPECT_FALSE(currentUser());
}

TEST_F(SignOutEverywhereTest, ASaveThatDoesNotEndWithinFiveSecondsIsLoggedAndTheSignOutGoesOn) {
  platform::SaveScope::application().run("the note typed last", save_.future());
  const auto start = clock_.now();

  runUntilComplete(signOutEverywhere(container_));

  EXPECT_GE(clock_.now() - start, kSignOutDrainLimit);
  EXPECT_FALSE(currentUser());
  const std::vector<std::string> warnings = logged("warn");
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), std::string(kSignOutDroppedSavesLog) + "the note typed last"),
            warnings.end());
}

}  // namespace
}  // namespace tessarel::test::sign_out_everywhere_test
