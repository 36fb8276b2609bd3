/*
 * Checks when listeners of a value notifier are called and when they stop. setValue calls them
 * before it returns, and a listener lasts as long as its Subscription, which ends by cancel or by
 * destruction. The harder cases end subscriptions from inside a notification or after the notifier
 * is gone.
 */
#include "canvas/src/controllers/helpers/value_notifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessarel {
namespace {

TEST(ValueNotifierTest, EverySetNotifiesAtOnceAnEqualValueToo) {
  ValueNotifier<int> notifier(1);
  std::vector<int> heard;
  platform::Subscription listening = notifier.addListener([&] { heard.push_back(notifier.value()); });
  // The notifier already holds 1, yet the listener hears it again.
  notifier.setValue(1);
  notifier.setValue(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  listening.cancel();
  notifier.setValue(3);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

TEST(ValueNotifierTest, ADroppedSubscriptionEndsItsListener) {
  ValueNotifier<int> notifier(0);
  int calls = 0;
  {
    platform::Subscription listening = notifier.addListener([&] { ++calls; });
    notifier.setValue(1);
  }
  notifier.setValue(2);
  EXPECT_EQ(calls, 1);
}

TEST(ValueNotifierTest, AListenerEndedByAnotherDuringANotificationIsNotCalled) {
  ValueNotifier<int> notifier(0);
  int secondCalls = 0;
  platform::Subscription second;
  // This listener is added first and so runs first, ending the second one while the same
  // notification is still under way.
  platform::Subscription first = notifier.addListener([&] { second.cancel(); });
  second = notifier.addListener([&] { ++secondCalls; });
  notifier.setValue(1);
  EXPECT_EQ(secondCalls, 0);
}

TEST(ValueNotifierTest, AListenerMayEndItselfAndASubscriptionMayOutliveItsNotifier) {
  // Declared outside the block so that it outlives the notifier; the listener captures it by
  // reference to end itself.
  platform::Subscription self;
  int calls = 0;
  {
    ValueNotifier<int> notifier(0);
    self = notifier.addListener([&] {
      ++calls;
      self.cancel();
    });
    notifier.setValue(1);
    notifier.setValue(2);
    // Gives the subscription a live listener again, so that the notifier is destroyed while still
    // being listened to. The later cancel must cope with that.
    self = notifier.addListener([] {});
  }
  self.cancel();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tessarel
