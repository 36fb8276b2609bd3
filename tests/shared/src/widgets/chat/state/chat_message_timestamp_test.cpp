#include "shared/src/widgets/chat/state/chat_message_timestamp.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarel::chat_message_timestamp_test {
namespace {

TEST(ChatMessageTimestampTest, AMessageTimeReadsAsDayShortMonthYearAndTheLocalTimeOfDay) {
  // One hour east of UTC, read by GLib when it first looks at the local zone (each test runs in its own process).
  setenv("TZ", "<+01>-1", 1);
  EXPECT_EQ(chatMessageTimestampText(DateTime::utc(2024, 3, 5, 14, 7)), "5 Mar 2024, 15:07");
  EXPECT_EQ(chatMessageTimestampText(DateTime::utc(2024, 11, 20, 8, 5)), "20 Nov 2024, 09:05");
  EXPECT_EQ(chatMessageTimestampText(DateTime::parse("2024-03-05T14:07:00+01:00")), "5 Mar 2024, 14:07");
}

}  // namespace
}  // namespace tessarel::chat_message_timestamp_test
