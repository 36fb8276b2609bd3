/*
 * Checks that SafeRefWrapper passes reads, invalidations and async work through to the container
 * until it is disposed, and afterwards gives empty results. A counting provider makes rebuilds
 * visible, and a switch makes it throw. Async cases hold the work open with a Completer, so that
 * the wrapper can be disposed between start and finish. Log lines are compared as well, since a
 * failure is a warning only while the wrapper is alive.
 */
#include "app/core/safe_ref_wrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/state/provider.h"
#include "tests/shared/src/utils/files/log_records.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

// The count lives as long as the process, as does the failing() switch, so the fixture resets both
// before each test.
int& builds() {
  static int count = 0;
  return count;
}

bool& failing() {
  static bool fail = false;
  return fail;
}

// Each build returns the next number, so the value read tells how often the provider has been
// built.
inline const auto countedProvider = platform::Provider<int>("countedProvider", [](platform::Ref&) {
  if (failing()) throw std::runtime_error("no value today");
  return ++builds();
});

class SafeRefWrapperTest : public testing::Test {
 protected:
  SafeRefWrapperTest() {
    startRecordingLogs();
    first_ = AppLoggingService::instance().bufferedRecords().size();
    builds() = 0;
    failing() = false;
  }

  [[nodiscard]] std::vector<std::string> lines() const { return logLines(first_); }

  // The container has to be declared before the wrapper, which is initialised from it and, as
  // members are destroyed in reverse order, goes away first.
  platform::ProviderContainer container_;
  SafeRefWrapper wrapper_{container_};
  std::size_t first_ = 0;
};

TEST_F(SafeRefWrapperTest, ReadsAndInvalidatesUntilDisposedAndThenTouchesNothing) {
  EXPECT_EQ(wrapper_.safeRead(countedProvider), 1);
  wrapper_.safeInvalidate(countedProvider);
  EXPECT_EQ(wrapper_.safeRead(countedProvider), 2);

  wrapper_.dispose();
  EXPECT_TRUE(wrapper_.isDisposed());
  EXPECT_EQ(wrapper_.safeRead(countedProvider), std::nullopt);
  wrapper_.safeInvalidate(countedProvider);
  // The value 2 is still the cached one from the second build. Had the disposed wrapper
  // invalidated the provider, this read would have built it again and given 3.
  EXPECT_EQ(container_.read(countedProvider), 2) << "the disposed wrapper invalidated the provider";
  EXPECT_TRUE(lines().empty());
}

TEST_F(SafeRefWrapperTest, AFailingReadIsNoneAndAWarning) {
  // The switch is set before the first read, because a cached value would be returned without
  // running the provider.
  failing() = true;
  EXPECT_EQ(wrapper_.safeRead(countedProvider), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{"warn SafeRefWrapper: Error reading provider: no value today"});
}

TEST_F(SafeRefWrapperTest, AsyncWorkGivesItsResultOnlyWhileTheOwnerLives) {
  EXPECT_EQ(runUntilComplete(wrapper_.executeAsync<int>([] { return platform::Future<int>::ready(7); })), 7);

  // Disposed while the work runs: its result is dropped.
  platform::Completer<int> pending;
  platform::Future<std::optional<int>> running = wrapper_.executeAsync<int>([&pending] { return pending.future(); });
  wrapper_.dispose();
  // The work finishes successfully, but only after dispose(), so the 8 is dropped. With these two
  // steps swapped the test would no longer cover that case.
  pending.complete(8);
  EXPECT_EQ(runUntilComplete(running), std::nullopt);

  // Disposed before: the work is never started.
  bool started = false;
  EXPECT_EQ(runUntilComplete(wrapper_.executeAsync<int>([&started] {
              started = true;
              return platform::Future<int>::ready(9);
            })),
            std::nullopt);
  EXPECT_FALSE(started);
  EXPECT_TRUE(lines().empty());
}

TEST_F(SafeRefWrapperTest, AFailureIsAWarningWhileTheOwnerLivesAndOnlyADebugMessageAfter) {
  const auto fails = [] {
    return platform::Future<int>::failed(std::make_exception_ptr(std::runtime_error("upload refused")));
  };
  EXPECT_EQ(runUntilComplete(wrapper_.executeAsync<int>(fails)), std::nullopt);
  EXPECT_EQ(lines(), std::vector<std::string>{"warn SafeRefWrapper: Error during async operation: upload refused"});

  platform::Completer<int> pending;
  platform::Future<std::optional<int>> running = wrapper_.executeAsync<int>([&pending] { return pending.future(); });
  wrapper_.dispose();
  pending.completeError(std::make_exception_ptr(std::runtime_error("the screen is gone")));
  EXPECT_EQ(runUntilComplete(running), std::nullopt);
  // The single line is the warning from the first failure. The failure after dispose() adds
  // nothing to lines().
  EXPECT_EQ(lines().size(), 1U) << lines().back();
}

}  // namespace
}  // namespace tessarel::test
