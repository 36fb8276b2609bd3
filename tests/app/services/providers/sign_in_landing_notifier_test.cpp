#include "app/services/providers/sign_in_landing_notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/router/pending_deep_link_notifier.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::sign_in_landing_notifier_test {
namespace {

std::shared_ptr<User> userWith(std::optional<std::string> country, std::optional<std::string> postCode) {
  auto user = std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee");
  user->country = std::move(country);
  user->postCode = std::move(postCode);
  return user;
}

class SignInLandingNotifierTest : public test::ProvidersTest {
 protected:
  // The view's calls, in order: "profile", "error: <text>", "leave: <location>", "go: <location>".
  SignInLandingView view(std::function<void()> whileAsked = {}) {
    SignInLandingView shown;
    shown.askForProfile = [this, whileAsked] {
      calls_.push_back("profile");
      if (whileAsked) whileAsked();
      return platform::Future<void>::ready();
    };
    shown.showError = [this](const std::string& message) { calls_.push_back("error: " + message); };
    shown.leaveAfterSignOut = [this] {
      return [this](const std::string& location) { calls_.push_back("leave: " + location); };
    };
    shown.go = [this](const std::string& location) { calls_.push_back("go: " + location); };
    return shown;
  }
  void land(SignInLandingView shown, platform::CancellationToken owner = {}) {
    test::runUntilComplete(container_.notifier(signInLandingNotifierProvider).land(std::move(shown), owner));
  }

  std::vector<std::string> calls_;
  platform::ProviderSubscription watching_ = watch(signInLandingNotifierProvider);
};

TEST_F(SignInLandingNotifierTest, ACompleteProfileGoesToTheRememberedShareLinkOrTheDashboard) {
  setSignedInUser(userWith("NZ", "6011"));
  container_.notifier(pendingDeepLinkProvider).store("/s/abc");
  land(view());
  container_.notifier(pendingDeepLinkProvider).store("https://elsewhere.example/s/abc");
  land(view());
  EXPECT_EQ(calls_, (std::vector<std::string>{"go: /s/abc", "go: /dashboard"}));
  EXPECT_EQ(container_.read(signInLandingNotifierProvider), SignInLandingStep::landed);
}

TEST_F(SignInLandingNotifierTest, AMissingCountryOrPostcodeIsAskedForFirst) {
  const std::vector<std::shared_ptr<User>> incomplete = {userWith(std::nullopt, "6011"), userWith("NZ", ""),
                                                         userWith("", std::nullopt)};
  for (const std::shared_ptr<User>& user : incomplete) {
    calls_.clear();
    setSignedInUser(user);
    land(view([this] { setSignedInUser(userWith("NZ", "6011")); }));
    EXPECT_EQ(calls_, (std::vector<std::string>{"profile", "go: /dashboard"}));
  }
  EXPECT_TRUE(landingNeedsProfile(nullptr));
  EXPECT_FALSE(landingNeedsProfile(userWith("AU", "2000").get()));
}

TEST_F(SignInLandingNotifierTest, AProfileLeftIncompleteSignsOutAndGoesToTheSignIn) {
  setSignedInUser(userWith("NZ", std::nullopt));
  land(view());
  ASSERT_EQ(calls_.size(), 3U);
  EXPECT_EQ(calls_[0], "profile");
  EXPECT_EQ(calls_[1],
            "error: A country and postcode are required to continue. Please log in and complete your profile.");
  EXPECT_EQ(calls_[2], "leave: /login");
}

TEST_F(SignInLandingNotifierTest, AViewThatWentDuringTheProfileDialogIsToldNothingMore) {
  setSignedInUser(userWith(std::nullopt, std::nullopt));
  platform::CancellationScope owner;
  land(view([&owner] { owner.cancel(); }), owner.token());
  EXPECT_EQ(calls_, (std::vector<std::string>{"profile"}));
}

}  // namespace
}  // namespace tessarel::sign_in_landing_notifier_test
