/*
 * Checks the two parts of the backend environment notifier: revealing a hidden selector by
 * repeated taps, and switching to another environment. A switch marks itself as running, awaits a
 * first callback, stores the choice in Config and then awaits the restart callback, unless its
 * owner was cancelled. The tests pass callbacks that record or cancel, because the states in
 * between are gone once the future completes. The override lives in Config, outside the container,
 * so the fixture clears it after each test.
 */
#include "app/services/providers/backend_environment_notifier.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::backend_environment_notifier_test {
namespace {

using Step = BackendEnvironmentNotifier::Step;

class BackendEnvironmentNotifierTest : public test::ProvidersTest {
 protected:
  // Config is static and outlives the fixture, so a choice left behind would leak into the next
  // test.
  ~BackendEnvironmentNotifierTest() override { test::runUntilComplete(Config::setBackendOverride(std::nullopt)); }

  BackendEnvironmentNotifier& notifier() { return container_.notifier(backendEnvironmentNotifierProvider); }
  const BackendEnvironmentState& state() { return notifier().state(); }
  void switchTo(std::optional<ConfigEnvironment> choice, Step restart, platform::CancellationToken owner = {}) {
    test::runUntilComplete(notifier().switchTo(
        choice, owner, [] { return platform::Future<void>::ready(); }, std::move(restart)));
  }
  // Holds `calls` by reference, so the counter has to outlive the returned step.
  static Step restartOk(int& calls) {
    return [&calls] {
      ++calls;
      return platform::Future<void>::ready();
    };
  }

  // Keeps the provider watched for the whole test, so state read after one call is still there for
  // the next.
  platform::ProviderSubscription watching_ = watch(backendEnvironmentNotifierProvider);
};

TEST_F(BackendEnvironmentNotifierTest, TheTenthTapRevealsTheSelectorForGoodAndLaterTapsCountNoMore) {
  test::runUntilComplete(notifier().load());
  EXPECT_FALSE(state().selectorVisible);
  // Taps one time fewer than the limit, 9 of 10, to show that the selector is still hidden just
  // before it.
  for (int tap = 0; tap < BackendEnvironmentNotifier::kVersionTaps - 1; ++tap) notifier().tapVersion();
  EXPECT_EQ(state().versionTaps, 9);
  EXPECT_FALSE(state().selectorVisible);
  notifier().tapVersion();
  // The reveal completes asynchronously, so the loop has to run before the flag can be seen.
  ASSERT_TRUE(test::runLoopUntil([this] { return state().selectorVisible; }));
  EXPECT_EQ(state().versionTaps, 0);
  EXPECT_TRUE(Config::backendSelectorVisible());
  notifier().tapVersion();
  EXPECT_EQ(state().versionTaps, 0);
}

TEST_F(BackendEnvironmentNotifierTest, AChoiceIsStoredShownAsSwitchingAndEndsInOneRestart) {
  int restarts = 0;
  bool switchingWhenShown = false;
  test::runUntilComplete(notifier().switchTo(
      ConfigEnvironment::dev, {},
      [this, &switchingWhenShown] {
        // Read inside the callback, since the flag is down again by the time switchTo() has
        // completed.
        switchingWhenShown = state().switching;
        return platform::Future<void>::ready();
      },
      restartOk(restarts)));
  EXPECT_TRUE(switchingWhenShown);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(state().restarts, 1);
  EXPECT_FALSE(state().switching);
  EXPECT_EQ(state().selected, ConfigEnvironment(ConfigEnvironment::dev));
  EXPECT_EQ(Config::backendOverride(), ConfigEnvironment(ConfigEnvironment::dev));
  const std::string label(ConfigEnvironment(ConfigEnvironment::dev).label());
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"override", label}}), nullptr);
  // Loading again must arrive at the same choice, which shows that it was stored and not merely
  // held in the state.
  test::runUntilComplete(notifier().load());
  EXPECT_EQ(state().selected, ConfigEnvironment(ConfigEnvironment::dev));
}

TEST_F(BackendEnvironmentNotifierTest, AFailedRestartEndsTheSwitchKeepsTheStoredChoiceAndIsLogged) {
  struct Case {
    const char* name;
    Step restart;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"no restart", {}, "No backend environment callback"},
      {"failing restart",
       [] { return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("down"))); }, "down"}};
  for (const Case& c : cases) {
    // The future completes normally in both cases: a failed restart is logged, not raised. The
    // restart count stays 0 through both, as they share one notifier.
    switchTo(ConfigEnvironment::test, c.restart);
    EXPECT_FALSE(state().switching) << c.name;
    EXPECT_EQ(state().restarts, 0) << c.name;
    EXPECT_EQ(state().selected, ConfigEnvironment(ConfigEnvironment::test)) << c.name;
    EXPECT_NE(lastRecordMatching({.level = "error", .holds = {"override", c.error}}), nullptr) << c.name;
  }
}

TEST_F(BackendEnvironmentNotifierTest, ASwitchWhoseScreenWentEndsUnseen) {
  platform::CancellationScope screen;
  int restarts = 0;
  test::runUntilComplete(notifier().switchTo(
      ConfigEnvironment::prod, screen.token(),
      [&screen] {
        // Cancels between the first callback and the restart. The restart is then skipped without
        // an error record, and the switching flag is still lowered.
        screen.cancel();
        return platform::Future<void>::ready();
      },
      restartOk(restarts)));
  EXPECT_EQ(restarts, 0);
  EXPECT_FALSE(state().switching);
  EXPECT_EQ(state().restarts, 0);
  EXPECT_EQ(lastRecordMatching({.level = "error", .holds = {"override"}}), nullptr);
}

}  // namespace
}  // namespace tessarel::backend_environment_notifier_test
