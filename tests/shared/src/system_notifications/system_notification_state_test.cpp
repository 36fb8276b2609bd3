/*
 * Builds a state value from a server response plus a user's deliveries and checks what the query
 * functions read back from it. The builders at the top make notices and deliveries that count as
 * active by default, so a test spells out just the property it is about. Lists and sets are
 * compared as space-joined id strings, which check membership and order in one assertion. The
 * current time is the fixed kNow, passed as an argument or as serverTime, so no result depends on
 * the real clock.
 */
#include "shared/src/system_notifications/system_notification_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::system_notification_state_test {
namespace {

const DateTime kNow = DateTime::utc(2025, 5, 3, 12);

// The start, 1 May, lies before kNow and no end is set, so a notice built with the defaults is
// inside its window.
SystemNotification notice(std::string id, SystemNotificationType type = SystemNotificationType::announcement,
                          SystemNotificationStatus status = SystemNotificationStatus::published) {
  SystemNotification n;
  n.id = std::move(id);
  n.type = type;
  n.status = status;
  n.displayStartAt = DateTime::utc(2025, 5, 1);
  return n;
}

NotificationDelivery delivery(std::string id, SystemNotification n,
                              NotificationDeliveryStatus status = NotificationDeliveryStatus::delivered,
                              SystemNotificationChannel channel = SystemNotificationChannel::inApp) {
  NotificationDelivery d;
  d.id = std::move(id);
  // Must come before the move below, which may leave n.id without its text.
  d.notificationId = n.id.value_or("");
  d.notification = std::move(n);
  d.status = status;
  d.channel = channel;
  return d;
}

// Personal notices are marked by their source, while their type stays unknown. The tests wrap them
// in a delivery instead of listing them in the response.
SystemNotification personal(std::string id, SystemNotificationSource source = SystemNotificationSource::ticketReplied) {
  SystemNotification n = notice(std::move(id), SystemNotificationType::unknown);
  n.source = source;
  return n;
}

// Keeps the order of the list, so {g1, p1} gives "g1 p1" and a swapped order fails the comparison.
// A notice without an id shows up as "?".
std::string ids(const std::vector<SystemNotification>& list) {
  std::string text;
  for (const SystemNotification& n : list) text += (text.empty() ? "" : " ") + n.id.value_or("?");
  return text;
}

// A std::set iterates in sorted order, so expected strings are alphabetical whatever order the ids
// were inserted in.
std::string ids(const std::set<std::string>& set) {
  std::string text;
  for (const std::string& id : set) text += (text.empty() ? "" : " ") + id;
  return text;
}

TEST(SystemNotificationStateTest, TheWindowOpensAtItsStartAndClosesAtItsEndForScheduledAndPublishedOnly) {
  const auto with = [](DateTime start, std::optional<DateTime> end, SystemNotificationStatus status) {
    SystemNotification n = notice("n", SystemNotificationType::announcement, status);
    n.displayStartAt = start;
    n.displayEndAt = end;
    return n;
  };
  const DateTime later = DateTime::utc(2025, 5, 3, 13);
  const DateTime earlier = DateTime::utc(2025, 5, 3, 11);
  // The window is half-open: with now at 12:00, a start at 12:00 shows and an end at 12:00 no
  // longer does. The status rows share the window from 11:00 to 13:00, so the status alone decides
  // them.
  const struct {
    const char* label;
    SystemNotification notification;
    bool shows;
  } cases[] = {
      {"start equal to now", with(kNow, std::nullopt, SystemNotificationStatus::published), true},
      {"end equal to now", with(earlier, kNow, SystemNotificationStatus::published), false},
      {"start later", with(later, std::nullopt, SystemNotificationStatus::published), false},
      {"scheduled inside", with(earlier, later, SystemNotificationStatus::scheduled), true},
      {"draft", with(earlier, later, SystemNotificationStatus::draft), false},
      {"disabled", with(earlier, later, SystemNotificationStatus::disabled), false},
      {"cancelled", with(earlier, later, SystemNotificationStatus::cancelled), false},
      {"unknown", with(earlier, later, SystemNotificationStatus::unknown), false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(isSystemNotificationDisplayActive(row.notification, kNow), row.shows) << row.label;
  }
}

TEST(SystemNotificationStateTest, BlockingMaintenanceInItsWindowWinsThenMaintenanceThenAnnouncement) {
  SystemNotification blockingOutside = notice("b", SystemNotificationType::maintenance);
  // An end equal to now is already outside the window, so this notice must not block although it
  // is passed as the blocking one.
  blockingOutside.displayEndAt = kNow;
  // An empty banner string stands for no banner. The rows put a weaker notice beside a stronger
  // one: "a" comes first in the list and still loses to "m", which in turn loses to the blocking
  // "b".
  const struct {
    const char* label;
    std::vector<SystemNotification> list;
    std::optional<SystemNotification> blocking;
    SystemNotificationAppStatus status;
    const char* banner;
  } cases[] = {
      {"nothing", {}, std::nullopt, SystemNotificationAppStatus::normal, ""},
      {"announcement then maintenance",
       {notice("a"), notice("m", SystemNotificationType::maintenance)},
       std::nullopt,
       SystemNotificationAppStatus::maintenanceNotice,
       "m"},
      {"blocking beside maintenance",
       {notice("m", SystemNotificationType::maintenance)},
       notice("b", SystemNotificationType::maintenance),
       SystemNotificationAppStatus::blockingMaintenance,
       "b"},
      {"blocking outside its window", {notice("a")}, blockingOutside, SystemNotificationAppStatus::announcement, "a"},
      {"dashboard decides nothing",
       {notice("d", SystemNotificationType::dashboard)},
       std::nullopt,
       SystemNotificationAppStatus::normal,
       ""},
  };
  for (const auto& row : cases) {
    const SystemNotificationState state = SystemNotificationState::fromActiveResponse(
        {.serverTime = kNow, .notifications = row.list, .blockingMaintenance = row.blocking}, {});
    EXPECT_EQ(state.appStatus, row.status) << row.label;
    EXPECT_EQ(state.bannerNotification ? *state.bannerNotification->id : "", row.banner) << row.label;
    EXPECT_EQ(state.blockingNotification.has_value(), row.status == SystemNotificationAppStatus::blockingMaintenance)
        << row.label;
    // In the row with "m" listed and "b" blocking the size must be 1, not 2. The dashboard notice
    // is listed too, although it sets neither status nor banner.
    EXPECT_EQ(state.activeNotifications.size(), row.list.size()) << row.label << ": the blocking notice is not listed";
  }
}

TEST(SystemNotificationStateTest, EmailDismissedFailedAndEmptyDeliveriesStayOut) {
  NotificationDelivery empty = delivery("d5", personal("p5"));
  // Leaves a delivery that still names "p5" in notificationId but carries no notice to show.
  empty.notification.reset();
  const SystemNotificationState state = SystemNotificationState::fromActiveResponse(
      {.serverTime = kNow, .notifications = {notice("g1")}},
      {delivery("d1", personal("p1")),
       delivery("d2", personal("p2"), NotificationDeliveryStatus::delivered, SystemNotificationChannel::email),
       delivery("d3", personal("p3"), NotificationDeliveryStatus::dismissed),
       delivery("d4", personal("p4"), NotificationDeliveryStatus::failed), empty,
       delivery("d6", personal("p6"), NotificationDeliveryStatus::read)});
  // Global notices come first, then the personal ones in delivery order. Of the six deliveries d1
  // and d6 remain: reading a notice does not remove it, dismissing it does.
  EXPECT_EQ(ids(state.activeNotifications), "g1 p1 p6");
  ASSERT_EQ(state.userDeliveries.size(), 2U);
  // The lookup goes by the notice's id and returns the delivery around it. A global notice has no
  // delivery, hence the null pointer for "g1".
  EXPECT_EQ(deliveryForNotification(state, "p6")->id, "d6");
  EXPECT_EQ(deliveryForNotification(state, "g1"), nullptr);
}

TEST(SystemNotificationStateTest, UnreadAndListedFollowTheDeliveryForPersonalAndTheDeviceSetsForGlobal) {
  const SystemNotificationState state = SystemNotificationState::fromActiveResponse(
      {.serverTime = kNow,
       .notifications = {notice("g1"), notice("g2"), notice("g3"), notice("dash", SystemNotificationType::dashboard)}},
      {delivery("d1", personal("p1")), delivery("d2", personal("p2"), NotificationDeliveryStatus::read),
       delivery("d3", personal("p3", SystemNotificationSource::shareGranted))});
  // Holds one global and one personal id on purpose: the mark on "g2" counts, the one on "p1" is
  // ignored because its delivery still says delivered.
  const std::set<std::string> read = {"g2", "p1"};
  const std::set<std::string> dismissed = {"g3"};
  // From g1, g2, g3, dash, p1, p2 and p3, the read set removes g2, the dismissed set g3 and the
  // delivery status p2; dash and p3 are left out by type and source.
  EXPECT_EQ(ids(unreadSystemNotificationIds(state, read, dismissed)), "g1 p1")
      << "a read mark on a personal notice changes nothing; dashboard and share notices are never unread";
  // Being read does not hide a notice, so g2 and p2 stay while the dismissed g3 goes.
  EXPECT_EQ(ids(visibleSystemDialogNotifications(state, dismissed)), "g1 g2 p1 p2");
  // Takes no device sets, so g3 is still included; dash and p3 are missing here as well.
  EXPECT_EQ(ids(activeSystemNotificationIds(state)), "g1 g2 g3 p1 p2");
  EXPECT_EQ(ids(state.globalNotifications), "g1 g2 g3 dash") << "a dismissed notice stays for the banner";
}

TEST(SystemNotificationStateTest, CopyWithKeepsTheListsAndClearsTheError) {
  SystemNotificationState state =
      SystemNotificationState::fromActiveResponse({.serverTime = kNow, .notifications = {notice("g1")}}, {});
  // Set first, since otherwise the check for a cleared error would pass on a state that never had
  // one.
  state.errorMessage = "old";
  const SystemNotificationState loading = state.copyWith(true);
  EXPECT_TRUE(loading.isLoading);
  EXPECT_FALSE(loading.errorMessage);
  EXPECT_EQ(ids(loading.activeNotifications), "g1");
}

}  // namespace
}  // namespace tessarel::system_notification_state_test
