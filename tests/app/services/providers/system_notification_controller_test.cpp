#include "app/services/providers/system_notification_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/json/format_error.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::system_notification_controller_test {
namespace {

TEST(SystemNotificationControllerTest, TheActiveListKeepsTheFieldsTheShellReadsAndSkipsEntriesWithoutId) {
  const auto notifications = parseActiveSystemNotifications(
      R"({"serverTime": "2026-01-01T00:00:00Z", "notifications": [
           {"id": "a", "title": "Down at 9", "type": "maintenance", "severity": "critical"},
           {"id": "b", "title": "Reply", "type": "personal", "source": "ticket_replied", "severity": "urgent"},
           {"title": "no id"}]})");
  ASSERT_EQ(notifications.size(), 2u);
  EXPECT_EQ(notifications[0].title, "Down at 9");
  EXPECT_EQ(notifications[0].severity, SystemNotificationSeverity::critical);
  EXPECT_EQ(notifications[1].severity, SystemNotificationSeverity::unknown);
  EXPECT_TRUE(showsInNotificationDialog(notifications[0]));
  EXPECT_TRUE(showsInNotificationDialog(notifications[1]));
  EXPECT_FALSE(showsInNotificationDialog({.id = "c", .type = "personal", .source = "mention"}));
  EXPECT_TRUE(parseActiveSystemNotifications(R"({"notifications": null})").empty());
}

TEST(SystemNotificationControllerTest, AMalformedReplyFailsToRead) {
  const std::vector<std::string> bad = {"[]", R"({"notifications": {}})", R"({"notifications": [1]})",
                                        R"({"notifications": [{"id": 3}]})", "{"};
  for (const std::string& body : bad) {
    EXPECT_THROW(static_cast<void>(parseActiveSystemNotifications(body)), FormatError) << body;
  }
}

constexpr const char* kActivePath = "/go-api/notifications/active";

class SystemNotificationPollTest : public test::ProvidersTest {
 protected:
  SystemNotificationPollTest() {
    backend_.respond("GET", kActivePath, 200, R"({"notifications": [{"id": "n1", "type": "announcement"}]})");
  }

  SystemNotificationController& controller() { return container_.notifier(systemNotificationControllerProvider); }
  std::size_t fetches() const { return backend_.requestCount("GET", kActivePath); }
  void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  void advance(std::chrono::milliseconds by) {
    clock_.advance(by);
    settle();
    test::runLoopUntil([this] { return !controller().state().isLoading; });
  }

  platform::ProviderSubscription watching_ = watch(systemNotificationControllerProvider);
};

TEST_F(SystemNotificationPollTest, APollRefreshesAtOnceAndEvery600SecondsWhileItIsDue) {
  bool due = true;
  const std::uint64_t poll = controller().startPolling([&due] { return due; });
  advance(std::chrono::milliseconds(0));
  EXPECT_EQ(fetches(), 1U);
  ASSERT_EQ(controller().state().activeNotifications.size(), 1U);
  advance(SystemNotificationController::kPollInterval - std::chrono::seconds(1));
  EXPECT_EQ(fetches(), 1U);
  advance(std::chrono::seconds(1));
  EXPECT_EQ(fetches(), 2U);
  due = false;
  advance(SystemNotificationController::kPollInterval);
  EXPECT_EQ(fetches(), 2U) << "a tick that is not due sends nothing";
  due = true;
  controller().stopPolling(poll);
  advance(SystemNotificationController::kPollInterval);
  EXPECT_EQ(fetches(), 2U);
  EXPECT_FALSE(clock_.hasPendingTimers());
}

TEST_F(SystemNotificationPollTest, StoppingAPollThatWasTakenOverLeavesTheNewerOneRunning) {
  const std::uint64_t first = controller().startPolling([] { return true; });
  const std::uint64_t second = controller().startPolling([] { return true; });
  ASSERT_TRUE(test::runLoopUntil([this] { return fetches() == 2 && !controller().state().isLoading; }));
  controller().stopPolling(first);
  advance(SystemNotificationController::kPollInterval);
  EXPECT_EQ(fetches(), 3U);
  controller().stopPolling(second);
  EXPECT_FALSE(clock_.hasPendingTimers());
}

}  // namespace
}  // namespace tessarel::system_notification_controller_test
