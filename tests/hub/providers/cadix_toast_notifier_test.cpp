/*
 * Runs toasts on a virtual clock to check that a toast clears itself after four seconds and that
 * its timer goes with the container.
 */
#include "hub/providers/cadix_toast_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace cadix::cadix_toast_notifier_test {
namespace {

using namespace std::chrono_literals;
namespace platform = tessarel::platform;

TEST(CadixToastNotifierTest, HidesFourSecondsAfterTheLastShow) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  platform::ProviderContainer container;
  showCadixToast(container, "Task added");
  ASSERT_TRUE(container.read(cadixToastProvider));
  EXPECT_EQ(*container.read(cadixToastProvider), (CadixToastEvent{"Task added", ""}));

  clock.advance(1s);
  showCadixToast(container, "Could not delete", "HTTP 500");
  // Now 4.5 s after the first show but 3.5 s after the second, so the toast is up only because the
  // second show restarted the wait.
  clock.advance(3500ms);
  ASSERT_TRUE(container.read(cadixToastProvider));
  EXPECT_EQ(container.read(cadixToastProvider)->subtitle, "HTTP 500");
  clock.advance(500ms);
  EXPECT_FALSE(container.read(cadixToastProvider));
}

TEST(CadixToastNotifierTest, ADisposedNotifierLeavesNoTimerBehind) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  {
    platform::ProviderContainer container;
    showCadixToast(container, "Added to the day rail");
  }
  // Passes the four seconds with the container gone; a timer left running would fire here into a
  // destroyed notifier.
  clock.advance(5s);
  SUCCEED();
}

}  // namespace
}  // namespace cadix::cadix_toast_notifier_test
