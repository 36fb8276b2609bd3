#include "canvas/src/controllers/helpers/value_notifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessarel {
namespace {

TEST(ValueNotifierTest, ListenersHearADifferentValueAtOnceAndNothingForAnEqualOne) {
  ValueNotifier<int> notifier(1);
  std::vector<int> heard;
  const auto id = notifier.addListener([&] { heard.push_back(notifier.value()); });
  notifier.setValue(1);
  EXPECT_TRUE(heard.empty());
  notifier.setValue(2);
  EXPECT_EQ(heard, (std::vector<int>{2}));
  notifier.removeListener(id);
  notifier.setValue(3);
  EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST(ValueNotifierTest, AListenerRemovedByAnotherDuringANotificationIsNotCalled) {
  ValueNotifier<int> notifier(0);
  int secondCalls = 0;
  std::uint64_t second = 0;
  (void)notifier.addListener([&] { notifier.removeListener(second); });
  second = notifier.addListener([&] { ++secondCalls; });
  notifier.setValue(1);
  EXPECT_EQ(secondCalls, 0);
}

}  // namespace
}  // namespace tessarel
