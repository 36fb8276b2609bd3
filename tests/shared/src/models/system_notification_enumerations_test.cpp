/*
 * Checks the source and channel enumerations of notifications, as text comes in through fromString
 * and goes out through toJson. Both match wire text exactly, and both have an unknown member that
 * writes an empty string. They differ on absent or empty text: a source falls back to adminManual,
 * a channel to unknown.
 */
#include "shared/src/models/system_notification_enumerations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessarel::system_notification_enumerations_test {
namespace {

using Text = std::optional<std::string_view>;

TEST(SystemNotificationEnumerationsTest, EveryKnownMemberReadsBackFromItsWireValue) {
  for (const SystemNotificationSource source : SystemNotificationSource::values()) {
    // Skipped because it cannot make the trip: unknown writes an empty string, which a source
    // reads back as adminManual.
    if (source == SystemNotificationSource::unknown) continue;
    EXPECT_EQ(SystemNotificationSource::fromString(source.toJson()), source) << source.toString();
  }
  for (const SystemNotificationChannel channel : SystemNotificationChannel::values()) {
    if (channel == SystemNotificationChannel::unknown) continue;
    EXPECT_EQ(SystemNotificationChannel::fromString(channel.toJson()), channel) << channel.toString();
  }
  // A round trip would still pass if a wire text changed on both sides, so a few are fixed
  // literally here.
  EXPECT_EQ(SystemNotificationSource(SystemNotificationSource::cadixTaskCreated).toJson(), "cadix_task_created");
  EXPECT_EQ(SystemNotificationChannel(SystemNotificationChannel::inApp).toJson(), "in_app");
  EXPECT_EQ(SystemNotificationSource(SystemNotificationSource::ticketCreated).toString(),
            "SystemNotificationSource.ticketCreated");
}

// Neither case nor spaces are adjusted, so one leading space is enough to turn a known source into
// unknown.
TEST(SystemNotificationEnumerationsTest, SourcesAreReadExactlyAndNoneOrEmptyIsAnAdministratorsNotice) {
  const struct {
    Text text;
    SystemNotificationSource expected;
  } cases[] = {
      {std::nullopt, SystemNotificationSource::adminManual},
      {"", SystemNotificationSource::adminManual},
      {"ticket_created", SystemNotificationSource::ticketCreated},
      {"TICKET_CREATED", SystemNotificationSource::unknown},
      {" ticket_created", SystemNotificationSource::unknown},
      {"hub_task_created", SystemNotificationSource::unknown},
      {"unknown", SystemNotificationSource::unknown},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(SystemNotificationSource::fromString(row.text), row.expected) << row.text.value_or("(none)");
  }
}

// The member's name is not its wire text: "inApp" reads as unknown, while the member inApp writes
// in_app.
TEST(SystemNotificationEnumerationsTest, ChannelsAreReadExactlyAndTheUnknownOnesWriteNothing) {
  const struct {
    Text text;
    SystemNotificationChannel expected;
  } cases[] = {
      {std::nullopt, SystemNotificationChannel::unknown}, {"", SystemNotificationChannel::unknown},
      {"push", SystemNotificationChannel::push},          {"Push", SystemNotificationChannel::unknown},
      {"inApp", SystemNotificationChannel::unknown},      {"fax", SystemNotificationChannel::unknown},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(SystemNotificationChannel::fromString(row.text), row.expected) << row.text.value_or("(none)");
  }
  EXPECT_EQ(SystemNotificationChannel(SystemNotificationChannel::unknown).toJson(), "");
  // Conversion to Json uses the same wire text, so an unknown source becomes an empty JSON string
  // and not null.
  EXPECT_EQ(Json(SystemNotificationSource(SystemNotificationSource::unknown)).dump(), "\"\"");
}

}  // namespace
}  // namespace tessarel::system_notification_enumerations_test
