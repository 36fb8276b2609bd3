/*
 * Checks how system notifications are read, written and chosen for display, together with their
 * deliveries and the active-notifications response. Apart from the enumeration test, the tests
 * build their input with notice(), which supplies a minimal accepted record so that a case states
 * only the keys it is about. Reading turns unlisted enumeration text into unknown, but a missing
 * required field or an unreadable date rejects the record. Writing does not keep unlisted text, so
 * a notice that is written and read again can come back different.
 */
#include "shared/src/models/system_notification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/json/format_error.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::system_notification_test {
namespace {

// The fields a notice needs, with `extra` merged over them.
Json notice(const Json& extra = Json::object()) {
  // Assigning by key replaces a base value as well as adding new ones: notice({{"id", "a"}})
  // changes the id and keeps the title "Hello".
  Json json = {{"id", "n1"}, {"title", "Hello"}, {"message", "World"}, {"timezone", "UTC"}, {"blocksApp", false}};
  for (const auto& [key, value] : extra.items()) json[key] = value;
  return json;
}

// The answer for absent text differs by enumeration: an audience becomes global and a bar size
// small, while a type or status becomes unknown. Unlisted text is a separate case that gives
// unknown even where absent text has a default, so "GLOBAL" is not global and "huge" is not small.
TEST(SystemNotificationTest, EnumerationsAreReadExactlyWithTheirOwnFallbacks) {
  EXPECT_EQ(systemNotificationTypeFromString("dashboard"), SystemNotificationType::dashboard);
  EXPECT_EQ(systemNotificationTypeFromString("Dashboard"), SystemNotificationType::unknown);
  EXPECT_EQ(systemNotificationTypeFromString(std::nullopt), SystemNotificationType::unknown);
  EXPECT_EQ(systemNotificationAudienceTypeFromString(""), SystemNotificationAudienceType::global);
  EXPECT_EQ(systemNotificationAudienceTypeFromString(std::nullopt), SystemNotificationAudienceType::global);
  EXPECT_EQ(systemNotificationAudienceTypeFromString("GLOBAL"), SystemNotificationAudienceType::unknown);
  EXPECT_EQ(systemNotificationAudienceTypeFromString("project_members"),
            SystemNotificationAudienceType::projectMembers);
  EXPECT_EQ(toJson(SystemNotificationAudienceType::unknown), "");
  EXPECT_EQ(systemNotificationBarSizeFromString(std::nullopt), SystemNotificationBarSize::small);
  EXPECT_EQ(systemNotificationBarSizeFromString("huge"), SystemNotificationBarSize::unknown);
  EXPECT_EQ(systemNotificationStatusFromString(std::nullopt), SystemNotificationStatus::unknown);
  EXPECT_EQ(notificationDeliveryStatusFromString("read"), NotificationDeliveryStatus::read);
  EXPECT_EQ(systemNotificationIconFromString("sparkle"), SystemNotificationIcon::unknown);
  EXPECT_EQ(systemNotificationSeverityFromString("critical"), SystemNotificationSeverity::critical);
}

// The display start uses its own key first, then updatedAt or createdAt, and the epoch when none
// is given; an empty text counts as not given. In the row with its own value, midnight at +02:00
// on 6 March is 22:00 UTC on 5 March, and the updatedAt beside it is ignored.
TEST(SystemNotificationTest, FieldsReadByTheirRules) {
  // Rows carry a predicate instead of an expected value because they look at fields of different
  // types. A failing predicate prints no values, so the label is what identifies the row.
  const struct {
    const char* label;
    Json extra;
    std::function<bool(const SystemNotification&)> holds;
  } cases[] = {
      {"no channels: in the app", Json::object(),
       [](const auto& n) {
         return n.channels == std::vector<SystemNotificationChannel>{SystemNotificationChannel::inApp};
       }},
      {"null channels",
       {{"channels", nullptr}},
       [](const auto& n) {
         return n.channels == std::vector<SystemNotificationChannel>{SystemNotificationChannel::inApp};
       }},
      {"empty channels",
       {{"channels", Json::array()}},
       [](const auto& n) {
         return n.channels == std::vector<SystemNotificationChannel>{SystemNotificationChannel::inApp};
       }},
      {"unknown channels",
       {{"channels", {"fax", "IN_APP"}}},
       [](const auto& n) {
         // Neither entry matches: "fax" is not listed and "IN_APP" differs in case. Unknown
         // entries are dropped, and the list left empty then falls back to the app as an absent
         // one does.
         return n.channels == std::vector<SystemNotificationChannel>{SystemNotificationChannel::inApp};
       }},
      {"email, a number, push",
       {{"channels", {"email", 3, "push"}}},
       [](const auto& n) {
         // The number is skipped without rejecting the record, and the remaining channels keep
         // their order. Since usable channels were found, inApp is not added.
         return n.channels == std::vector<SystemNotificationChannel>{SystemNotificationChannel::email,
                                                                     SystemNotificationChannel::push};
       }},
      {"display start from updatedAt",
       {{"updatedAt", "2025-03-05T10:00:00Z"}},
       [](const auto& n) { return n.displayStartAt == DateTime::utc(2025, 3, 5, 10); }},
      {"display start from createdAt",
       {{"createdAt", "2025-03-04T10:00:00Z"}, {"displayStartAt", ""}},
       [](const auto& n) { return n.displayStartAt == DateTime::utc(2025, 3, 4, 10); }},
      {"display start at the epoch", Json::object(),
       [](const auto& n) { return n.displayStartAt.microsecondsSinceEpoch() == 0; }},
      {"display start given",
       {{"displayStartAt", "2025-03-06T00:00:00+02:00"}, {"updatedAt", "2025-01-01T00:00:00Z"}},
       [](const auto& n) { return n.displayStartAt.isAtSameMomentAs(DateTime::utc(2025, 3, 5, 22)); }},
      {"empty audience is global",
       {{"audienceType", ""}},
       [](const auto& n) { return n.audienceType == SystemNotificationAudienceType::global; }},
      {"GLOBAL is unknown",
       {{"audienceType", "GLOBAL"}},
       [](const auto& n) { return n.audienceType == SystemNotificationAudienceType::unknown; }},
      {"Ticket_created is unknown",
       {{"source", "Ticket_created"}},
       [](const auto& n) { return n.source == SystemNotificationSource::unknown; }},
      {"no source is an administrator's", Json::object(),
       [](const auto& n) { return n.source == SystemNotificationSource::adminManual; }},
      {"null bar size is small",
       {{"barSize", nullptr}},
       [](const auto& n) { return n.barSize == SystemNotificationBarSize::small; }},
      {"empty icon is none", {{"icon", ""}}, [](const auto& n) { return !n.icon.has_value(); }},
      {"unlisted icon is unknown",
       {{"icon", "sparkle"}},
       [](const auto& n) { return n.icon == SystemNotificationIcon::unknown; }},
      {"blocksApp carried", {{"blocksApp", true}}, [](const auto& n) { return n.blocksApp; }},
  };
  for (const auto& row : cases) {
    EXPECT_TRUE(row.holds(SystemNotification::fromJson(notice(row.extra)))) << row.label;
  }
}

TEST(SystemNotificationTest, AMalformedRecordFailsAsAWhole) {
  // notice() can add or replace keys but not remove them, so the records with a missing key are
  // made by erasing from a complete one.
  Json withoutBlocksApp = notice();
  withoutBlocksApp.erase("blocksApp");
  Json withoutTitle = notice();
  withoutTitle.erase("title");
  // In the fallback row there is no displayStartAt, so updatedAt is consulted for it. Its "soon"
  // rejects the record; an unreadable date is not treated as absent and does not lead on to the
  // epoch.
  const std::vector<std::pair<const char*, Json>> cases = {
      {"blocksApp as text", notice({{"blocksApp", "true"}})},
      {"no blocksApp", withoutBlocksApp},
      {"no title", withoutTitle},
      {"id a number", notice({{"id", 3}})},
      {"type a number", notice({{"type", 1}})},
      {"a bad date", notice({{"displayEndAt", "soon"}})},
      {"a bad fallback date", notice({{"updatedAt", "soon"}})},
      {"an action URL object", notice({{"actionUrl", Json::object()}})},
  };
  for (const auto& [label, json] : cases) {
    EXPECT_THROW(static_cast<void>(SystemNotification::fromJson(json)), FormatError) << label;
  }
}

TEST(SystemNotificationTest, WritingLeavesOutEmptyTextsAndAlwaysWritesTheDisplayStartInUtc) {
  // Two o'clock at +02:00 is midnight UTC on the same day, which gives the text expected below.
  // The two "weird" values are accepted and become unknown.
  SystemNotification n = SystemNotification::fromJson(notice({{"actionUrl", ""},
                                                              {"audienceType", "weird"},
                                                              {"source", "weird"},
                                                              {"type", "announcement"},
                                                              {"displayStartAt", "2025-03-06T02:00:00+02:00"}}));
  const Json json = n.toJson();
  EXPECT_FALSE(json.contains("actionUrl"));
  EXPECT_EQ(json["displayStartAt"], "2025-03-06T00:00:00.000Z");
  // The received "weird" is gone. Unknown enumerations are written as empty strings, whereas the
  // empty actionUrl is left out altogether.
  EXPECT_EQ(json["audienceType"], "");
  EXPECT_EQ(json["source"], "");
  EXPECT_EQ(json["type"], "announcement");
  // The written record does not restore the unknown values: both empty strings are read as absent
  // and take their defaults. Code that stores a notice through toJson and reads it back gets a
  // different audience and source.
  const SystemNotification again = SystemNotification::fromJson(json);
  EXPECT_EQ(again.audienceType, SystemNotificationAudienceType::global);
  EXPECT_EQ(again.source, SystemNotificationSource::adminManual);
  const FieldMap map = n.toMap();
  // Stops the test on a wrong size, because front() and back() are undefined on an empty
  // container.
  ASSERT_EQ(map.size(), 24U);
  EXPECT_EQ(map.front().first, "id");
  // The input had no updatedAt, yet it has an entry, so the map also lists fields without a value.
  EXPECT_EQ(map.back().first, "updatedAt");
  // The cast has to name the exact stored type. title is held as std::string, and asking for const
  // char* would throw std::bad_any_cast.
  EXPECT_EQ(std::any_cast<std::string>(n["title"]), "Hello");
}

TEST(SystemNotificationTest, ADeliveryWithoutChannelIsUnknownAndCarriesItsNotice) {
  const NotificationDelivery d = NotificationDelivery::fromJson(
      {{"id", "d1"}, {"notificationId", "n1"}, {"notification", notice()}, {"status", "delivered"}});
  // A delivery has no default channel, unlike a notice, which falls back to the app. The unknown
  // channel is still written, as empty text.
  EXPECT_EQ(d.channel, SystemNotificationChannel::unknown);
  EXPECT_EQ(d.status, NotificationDeliveryStatus::delivered);
  ASSERT_TRUE(d.notification);
  EXPECT_EQ(d.notification->title, "Hello");
  EXPECT_EQ(d.toJson()["channel"], "");
  // Text in place of the nested notice rejects the delivery as a whole; it is not read as a
  // delivery without a notice.
  EXPECT_THROW(static_cast<void>(
                   NotificationDelivery::fromJson({{"id", "d1"}, {"notificationId", "n1"}, {"notification", "text"}})),
               FormatError);
}

TEST(SystemNotificationTest, TheActiveResponseNamesWhatItMisses) {
  // Values of the wrong type are reported with the same "missing" wording: serverTime is present
  // here as the number 5, and notifications as an object instead of a list.
  const struct {
    Json json;
    const char* error;
  } cases[] = {
      {{{"serverTime", 5}, {"notifications", Json::array()}}, "Active notifications missing serverTime."},
      {{{"serverTime", "2025-01-01T00:00:00Z"}, {"notifications", Json::object()}},
       "Active notifications missing notifications."},
  };
  for (const auto& row : cases) {
    try {
      static_cast<void>(ActiveSystemNotificationResponse::fromJson(row.json));
      ADD_FAILURE() << row.error;
    } catch (const FormatError& error) {
      // Both sides are C strings, for which EXPECT_EQ would compare addresses and not characters.
      EXPECT_STREQ(error.what(), row.error);
    }
  }
  const ActiveSystemNotificationResponse response =
      ActiveSystemNotificationResponse::fromJson({{"serverTime", "2025-01-01T02:00:00+02:00"},
                                                  {"notifications", {notice({{"id", "a"}}), notice({{"id", "b"}})}},
                                                  {"blockingMaintenance", nullptr}});
  // Equality with the expected moment is checked separately below. The received 02:00 at +02:00
  // has to be converted to UTC, where it is midnight on 1 January.
  EXPECT_TRUE(response.serverTime.isUtc());
  EXPECT_EQ(response.serverTime, DateTime::utc(2025, 1, 1));
  // The index on the next line is valid only with two entries, so a wrong count has to end the
  // test here.
  ASSERT_EQ(response.notifications.size(), 2U);
  EXPECT_EQ(response.notifications[1].id, "b");
  EXPECT_FALSE(response.blockingMaintenance);
}

TEST(SystemNotificationTest, TheBlockingQuestionIdIsATextOfTheMetadataOfABlockingQuestion) {
  // Set up before the rows run, because one of them leaves the message that the last check looks
  // for.
  test::useTelemetryInThisTest();
  // An id needs three things at once: the blocking_question source, metadata that parses to an
  // object, and a questionId that is non-empty text. The same metadata under ticket_created gives
  // nothing.
  const struct {
    const char* source;
    const char* metadata;
    std::optional<std::string> expected;
  } cases[] = {
      {"blocking_question", R"({"questionId": "Q"})", "Q"},
      {"blocking_question", R"({"questionId": 7})", std::nullopt},
      {"blocking_question", R"({"questionId": ""})", std::nullopt},
      {"blocking_question", "[1]", std::nullopt},
      {"ticket_created", R"({"questionId": "Q"})", std::nullopt},
      {"blocking_question", "{", std::nullopt},
  };
  for (const auto& row : cases) {
    const SystemNotification n =
        SystemNotification::fromJson(notice({{"source", row.source}, {"metadataJson", row.metadata}}));
    EXPECT_EQ(n.blockingQuestionId(), row.expected) << row.metadata;
  }
  // The metadata "{" is cut-off JSON. No exception reaches the caller, who just gets no id; the
  // trace names the notice by the id "n1" that notice() supplies.
  EXPECT_TRUE(test::recordedOrLogged("Blocking-question notification n1 has unreadable metadata: "));
}

TEST(SystemNotificationTest, TheDialogListsAnnouncementsMaintenanceAndTheTicketTaskAndQuestionNotices) {
  // An announcement or maintenance notice shows by its type alone; for the other types the source
  // decides. Thus dashboard is hidden with admin_manual but shown with ticket_created.
  // hub_task_created is not a listed source, reads as unknown and stays hidden.
  const struct {
    const char* type;
    const char* source;
    bool shows;
  } cases[] = {
      {"announcement", "admin_manual", true},  {"maintenance", "admin_manual", true},
      {"dashboard", "admin_manual", false},    {"dashboard", "ticket_created", true},
      {"unknown", "cadix_task_created", true}, {"unknown", "cadix_task_updated", true},
      {"unknown", "hub_task_created", false},  {"unknown", "blocking_question", true},
      {"unknown", "share_granted", false},     {"unknown", "ticket_replied", true},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(
        showsInNotificationDialog(SystemNotification::fromJson(notice({{"type", row.type}, {"source", row.source}}))),
        row.shows)
        << row.type << " " << row.source;
  }
}

}  // namespace
}  // namespace tessarel::system_notification_test
