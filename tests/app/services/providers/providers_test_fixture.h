#pragma once

// The frame of the assessment state's tests: a signed-in user against the fake backend on loopback in virtual time
// (the records' frame), the user's record in the container, and telemetry on, so that the log lines can be read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/state/provider.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::test {

// Hands out its own Ref, for the functions that take a provider's reference.
inline const auto refHolderProvider =
    platform::Provider<platform::Ref>("refHolderProvider", [](platform::Ref& ref) { return ref; });

// Starts telemetry before the test's virtual clock is installed, so that its periodic flush runs on the system
// clock and the virtual clock holds only the timers of the code under test.
struct TelemetryStarted {
  TelemetryStarted() { test::useTelemetryInThisTest("1.0.0"); }
};

class ProvidersTest : private TelemetryStarted, public SignedInBackendTest {
 protected:
  ProvidersTest() { signInUser(); }

  void signInUser() {
    auto user = std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee");
    user->cognitoId = "cognito-a";
    setSignedInUser(std::move(user));
  }
  void signOutUser() { setSignedInUser(nullptr); }
  // Signs out as the application does, which ends the first user's session in the container, then signs another
  // user in.
  void signInAsAnotherUser() {
    test::runUntilComplete(container_.notifier(authControllerProvider).signOut());
    container_.notifier(fakeAuthControllerProvider).signIn("user-b");
    auto user = std::make_shared<User>("user-b", "b@c.nz", "Bea", "Ng");
    user->cognitoId = "cognito-b";
    setSignedInUser(std::move(user));
  }
  // The sign-in controller's state, as a session restore or a sign-out leaves it, passed on to its readers.
  void setSignedInUser(std::shared_ptr<User> user) {
    container_.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::data(user));
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // Keeps the provider built and current, as a screen watching it would.
  template <class P>
  [[nodiscard]] platform::ProviderSubscription watch(const P& provider) {
    using Value = typename P::Value;
    return container_.listen(provider, [](const Value*, const Value&) {});
  }

  // A provider's reference in the container, alive as long as the test.
  platform::Ref providerRef() {
    if (!holdingRef_.isActive()) {
      holdingRef_ = container_.listen(refHolderProvider, [](const platform::Ref*, const platform::Ref&) {});
    }
    return container_.read(refHolderProvider);
  }

  // The messages of the buffered log records, oldest first.
  static std::vector<std::string> loggedMessages() { return bufferedLogMessages(); }
  // The newest buffered record whose message is `message`, or null.
  static const Json* lastRecordWith(const std::string& message) { return lastLogRecordWith(message); }
  // The newest buffered record that is `line`, or null.
  static const Json* lastRecordMatching(const LogLine& line) {
    const auto& records = AppLoggingService::instance().bufferedRecords();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
      if (line.matches(*record)) return &*record;
    }
    return nullptr;
  }

 private:
  platform::ProviderSubscription holdingRef_;
};

}  // namespace tessarel::test
