/*
 * Checks that switching the backend environment fails at once: the returned future is already
 * ready, and running it to completion throws a StateError whose text is matched word for word.
 */
#include "hub/services/backend_environment_switch.h"

#include <gtest/gtest.h>

#include "platform/state/state_error.h"
#include "tests/support/run_loop.h"

namespace cadix {
namespace {

TEST(BackendEnvironmentSwitchTest, AlwaysFailsAsUnregistered) {
  tessarel::platform::Future<void> switching = switchBackendEnvironmentRuntime();
  ASSERT_TRUE(switching.isReady());
  try {
    tessarel::test::runUntilComplete(switching);
    ADD_FAILURE() << "switched";
  } catch (const tessarel::platform::StateError& error) {
    EXPECT_STREQ(error.what(), "Backend environment runtime switcher is not registered");
  }
}

}  // namespace
}  // namespace cadix
