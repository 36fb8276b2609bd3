#include "app/services/providers/system_notification_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/format_error.h"

namespace tessarel {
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

}  // namespace
}  // namespace tessarel
