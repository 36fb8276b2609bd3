/*
 * Runs the system notification controller, together with the read and dismissed sets, against a
 * fake mailbox backend. A refresh asks for the active notices and then for the user's own
 * deliveries, and joins both in one list with the global notices first, an order that the checks
 * by index rely on. Global notices are marked or dismissed in sets kept in the preferences, while
 * personal ones are changed on the backend. The fixture starts with empty replies for both reads,
 * so a test replaces just those it needs. Polling is driven by moving clock_ by hand.
 */
#include "shared/src/system_notifications/system_notification_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::system_notification_controller_test {
namespace {

using test::FakeHold;
using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

constexpr const char* kActive = "/go-api/notifications/active";
constexpr const char* kMine = "/go-api/notifications/me";

// The arguments are pasted in without escaping, so they must not contain quotes or backslashes.
// The display start lies before the serverTime that activeJson gives, so the notice has already
// begun.
std::string noticeJson(const std::string& id, const std::string& type = "announcement",
                       const std::string& source = "admin_manual") {
  return R"({"id":")" + id + R"(","type":")" + type + R"(","source":")" + source + R"(","title":"T )" + id +
         R"(","message":"M","timezone":"UTC","blocksApp":false,"status":"published",)"
         R"("displayStartAt":"2025-01-01T00:00:00Z"})";
}

// Joins ready-made JSON objects, with a comma before each one but the first. An empty list gives
// "notifications":[], which is a valid reply with nothing active.
std::string activeJson(const std::vector<std::string>& notices) {
  std::string list;
  for (const std::string& notice : notices) list += (list.empty() ? "" : ",") + notice;
  return R"({"serverTime":"2025-05-03T12:00:00Z","notifications":[)" + list + "]}";
}

// The notice goes in as a JSON object, not as a quoted string. The outer notificationId is the
// same for all deliveries, so they are told apart by the delivery id, which the mark-read path
// uses, and by the id of the notice inside.
std::string deliveryJson(const std::string& id, const std::string& notice, const std::string& status = "delivered") {
  return R"({"id":")" + id + R"(","notificationId":"x","channel":"in_app","status":")" + status +
         R"(","notification":)" + notice + "}";
}

class SystemNotificationControllerTest : public test::MailboxBackendTest {
 protected:
  SystemNotificationControllerTest() {
    answer("GET", kActive, activeJson({}));
    answer("GET", kMine, R"({"notifications":[]})");
  }

  SystemNotificationController& controller() { return listened(systemNotificationControllerProvider); }
  const SystemNotificationState& state() { return container_.read(systemNotificationControllerProvider); }
  // Marking as read and clearing all are free functions that take a Ref, so the tests hand them
  // the container's own.
  platform::Ref ref() { return container_.read(platform::containerRefProvider); }
  std::size_t count(const std::string& method, const std::string& path) const {
    return backend_.requestCount(method, path);
  }
  void settle() {
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  // A key that was never written gives an empty list, so it looks the same as one stored empty.
  std::vector<std::string> stored(const std::string& key) {
    return runUntilComplete(platform::Preferences::open()).getStringList(key).value_or(std::vector<std::string>());
  }
};

TEST_F(SystemNotificationControllerTest, ARefreshReadsTheActiveNoticesThenThePersonalDeliveries) {
  answer("GET", kActive, activeJson({noticeJson("g1")}));
  // The personal notice has the type "unknown", so of the two it is g1 that accounts for the
  // announcement status below.
  answer("GET", kMine,
         R"({"notifications":[)" + deliveryJson("d1", noticeJson("p1", "unknown", "ticket_replied")) + "]}");
  runUntilComplete(controller().refresh());
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"GET /go-api/notifications/active", "GET /go-api/notifications/me"}));
  ASSERT_EQ(state().activeNotifications.size(), 2U);
  EXPECT_EQ(state().appStatus, SystemNotificationAppStatus::announcement);
  EXPECT_EQ(container_.read(unreadSystemNotificationCountProvider), 2);
  EXPECT_FALSE(state().isLoading);
}

TEST_F(SystemNotificationControllerTest, AnUnreadablePersonalListIsLoggedAndTheRefreshGoesOn) {
  answer("GET", kActive, activeJson({noticeJson("g1")}));
  // A number stands where the list should be. The failure stays within the second read, and g1
  // from the first one is kept.
  answer("GET", kMine, R"({"notifications":5})");
  runUntilComplete(controller().refresh());
  EXPECT_TRUE(logged("Targeted system notification refresh failed: User notifications missing notifications."));
  EXPECT_EQ(state().activeNotifications.size(), 1U);
}

TEST_F(SystemNotificationControllerTest, AnUnreadableActiveReplyLeavesTheEmptyStateWithTheError) {
  // A good refresh comes first, so that the empty list afterwards shows the old notice being
  // discarded and not merely never loaded.
  answer("GET", kActive, activeJson({noticeJson("g1")}));
  runUntilComplete(controller().refresh());
  answer("GET", kActive, "{}");
  runUntilComplete(controller().refresh());
  EXPECT_TRUE(logged("System notification refresh failed: Active notifications missing serverTime."));
  EXPECT_TRUE(state().activeNotifications.empty());
  EXPECT_EQ(state().errorMessage, "Active notifications missing serverTime.");
}

TEST_F(SystemNotificationControllerTest, RefreshesDuringOneShareOneFurtherRefreshAfterIt) {
  FakeHold hold;
  // The handler holds a copy of hold, and releasing the original lets its replies go. The
  // follow-up refresh meets the same hold already released, so it does not block.
  backend_.on("GET", kActive, [hold](const FakeRequest&) {
    return FakeResponse{.body = activeJson({noticeJson("g1")}), .hold = hold};
  });
  platform::Future<void> first = controller().refresh();
  // Waits until the first request has reached the backend, so that the next two calls are certain
  // to fall within a running refresh.
  ASSERT_TRUE(test::runLoopUntil([this] { return count("GET", kActive) == 1; }));
  platform::Future<void> second = controller().refresh();
  platform::Future<void> third = controller().refresh();
  hold.release();
  // All three futures must complete, although the second and third calls are served by one
  // refresh.
  runUntilComplete(first);
  runUntilComplete(second);
  runUntilComplete(third);
  EXPECT_EQ(count("GET", kActive), 2U) << "one in flight and one pending, never one per call";
  EXPECT_EQ(state().activeNotifications.size(), 1U);
}

TEST_F(SystemNotificationControllerTest, TheReadAndDismissedSetsPersistSortedWithoutEmptyIds) {
  SystemNotificationReadController& read = listened(systemNotificationReadControllerProvider);
  SystemNotificationDismissController& dismissed = listened(systemNotificationDismissControllerProvider);
  // Lets what the two sets start when they are built run out before anything is marked.
  settle();
  read.markRead({"b", "", "a"});
  // The second call adds to the first: "a" is there already, "c" is new, and the empty id was
  // dropped, which leaves a, b and c.
  read.markRead({"c", "a"});
  dismissed.dismissAll({"z", "y"});
  EXPECT_EQ(container_.read(systemNotificationReadControllerProvider), (std::set<std::string>{"a", "b", "c"}));
  // The set in memory is checked before this, as it changes at once, while the write to the
  // preferences may still need the loop.
  settle();
  EXPECT_EQ(stored("system_notification_read_ids"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(stored("system_notification_dismissed_ids"), (std::vector<std::string>{"y", "z"}));
}

TEST_F(SystemNotificationControllerTest, TheSetsBuiltWhileThePreferencesAreOpenHoldWhatWasStored) {
  // As a session begun after a sign-out builds them: the preferences are open already.
  platform::Preferences preferences = runUntilComplete(platform::Preferences::open());
  // Both keys are written before either set is first listened to, so the values can only come from
  // the initial read.
  runUntilComplete(preferences.setStringList("system_notification_read_ids", {"a", "b"}));
  runUntilComplete(preferences.setStringList("system_notification_dismissed_ids", {"z"}));
  (void)listened(systemNotificationReadControllerProvider);
  (void)listened(systemNotificationDismissControllerProvider);
  // The loop is not run between building the sets and reading them, so the stored ids must be
  // there from the start and not arrive in a later update.
  EXPECT_EQ(container_.read(systemNotificationReadControllerProvider), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(container_.read(systemNotificationDismissControllerProvider), (std::set<std::string>{"z"}));
}

TEST_F(SystemNotificationControllerTest, OpeningMarksAGlobalNoticeOnTheDeviceAndAPersonalOneOnTheBackend) {
  answer("GET", kActive, activeJson({noticeJson("g1")}));
  // With g1 at index 0, the deliveries follow as p1 at 1, p2, already read, at 2, and p3, without
  // a delivery id, at 3. The calls below use these positions.
  answer("GET", kMine,
         R"({"notifications":[)" + deliveryJson("d1", noticeJson("p1", "unknown", "ticket_replied")) + "," +
             deliveryJson("d2", noticeJson("p2", "unknown", "ticket_replied"), "read") + "," +
             deliveryJson("", noticeJson("p3", "unknown", "ticket_replied")) + "]}");
  // Only d1 gets a reply for marking as read, as it is the one delivery for which such a request
  // is expected.
  answer("POST", "/go-api/notifications/d1/read", "{}");
  listened(systemNotificationReadControllerProvider);
  runUntilComplete(controller().refresh());
  backend_.clearRequests();
  runUntilComplete(markSystemNotificationRead(ref(), state().activeNotifications[0]));
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(container_.read(systemNotificationReadControllerProvider).contains("g1"));
  runUntilComplete(markSystemNotificationRead(ref(), state().activeNotifications[2]));
  EXPECT_TRUE(backend_.requests().empty()) << "an already read delivery sends nothing";
  // Without a delivery id there is no address to post to, but the refresh still takes place, hence
  // the two GETs. The log was empty until now, so both belong to this call.
  runUntilComplete(markSystemNotificationRead(ref(), state().activeNotifications[3]));
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"GET /go-api/notifications/active", "GET /go-api/notifications/me"}))
      << "a delivery without id sends no mark-read request";
  backend_.clearRequests();
  // The mark is sent before the two reads, so that the refreshed list can already reflect it.
  runUntilComplete(markSystemNotificationRead(ref(), state().activeNotifications[1]));
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"POST /go-api/notifications/d1/read", "GET /go-api/notifications/active",
                                      "GET /go-api/notifications/me"}));
}

TEST_F(SystemNotificationControllerTest, ClearAllDismissesTheGlobalNoticesHereAndAlwaysAsksTheBackend) {
  answer("POST", "/go-api/notifications/me/dismiss-all", "{}");
  listened(systemNotificationDismissControllerProvider);
  // The state is empty at this point, and the dismissal is still posted: the backend is asked even
  // when nothing is shown here.
  runUntilComplete(controller().refresh());
  backend_.clearRequests();
  runUntilComplete(clearAllSystemNotifications(ref()));
  EXPECT_EQ(requestLines(),
            (std::vector<std::string>{"POST /go-api/notifications/me/dismiss-all", "GET /go-api/notifications/active",
                                      "GET /go-api/notifications/me"}));
  answer("GET", kActive, activeJson({noticeJson("g1"), noticeJson("dash", "dashboard")}));
  answer("GET", kMine,
         R"({"notifications":[)" + deliveryJson("d1", noticeJson("p1", "unknown", "ticket_replied")) + "]}");
  runUntilComplete(controller().refresh());
  // From here the backend refuses, so the call throws, and what remains in the dismissed set was
  // put there locally.
  answer("POST", "/go-api/notifications/me/dismiss-all", "{}", 400);
  EXPECT_ANY_THROW(runUntilComplete(clearAllSystemNotifications(ref())));
  // Of the three notices only g1 is dismissed here: "dash" is global too but of the dashboard
  // type, and p1 is a personal delivery.
  EXPECT_EQ(container_.read(systemNotificationDismissControllerProvider), (std::set<std::string>{"g1"}))
      << "the local dismissal stays when the backend fails";
  EXPECT_TRUE(container_.read(visibleSystemDialogNotificationsProvider).size() == 1U);
}

TEST_F(SystemNotificationControllerTest, APollRefreshesAtOnceAndEvery600SecondsWhileItIsDue) {
  bool due = true;
  // The callback refers to the local flag, so changing due later changes the answer of the running
  // poll. The flag has to outlive the polling.
  const std::uint64_t poll = controller().startPolling([&due] { return due; });
  // Moves the clock, lets the tick run, then waits for the refresh it may have started, so that
  // the counts are taken with nothing in flight.
  const auto advance = [this](platform::Clock::Duration by) {
    clock_.advance(by);
    settle();
    test::runLoopUntil([this] { return !state().isLoading; });
  };
  // A step of zero is enough for the first refresh, which does not wait for an interval to pass.
  advance(std::chrono::milliseconds(0));
  EXPECT_EQ(count("GET", kActive), 1U);
  // One second short of the interval nothing more is sent; the second that follows completes it
  // and brings the count to 2.
  advance(SystemNotificationController::kPollInterval - std::chrono::seconds(1));
  EXPECT_EQ(count("GET", kActive), 1U);
  advance(std::chrono::seconds(1));
  EXPECT_EQ(count("GET", kActive), 2U);
  due = false;
  advance(SystemNotificationController::kPollInterval);
  EXPECT_EQ(count("GET", kActive), 2U) << "a tick that is not due sends nothing";
  // Set back to true before stopping, so that the silence afterwards comes from stopPolling and
  // not from the callback.
  due = true;
  controller().stopPolling(poll);
  advance(SystemNotificationController::kPollInterval);
  EXPECT_EQ(count("GET", kActive), 2U);
}

}  // namespace
}  // namespace tessarel::system_notification_controller_test
