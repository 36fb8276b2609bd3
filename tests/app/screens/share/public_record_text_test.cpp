/*
 * Checks two helpers of the public record page: the one that writes a duration as text and the one
 * that reads a transcript from JSON. The parser's cases look at its warning log as well as its
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/share/public_record_screen.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel {
namespace {

TEST(PublicRecordDurationTest, WholeSecondsAsUncappedMinutesAndTwoDigitSeconds) {
  // 59.9 loses its fraction and is not rounded up to 1:00; 3605 is 60 * 60 + 5, so the minutes run
  // on to 60 with no hours part.
  const std::vector<std::pair<double, std::string>> cases = {{61, "1:01"}, {3605, "60:05"}, {59.9, "0:59"},
                                                             {0, "0:00"},  {9, "0:09"},     {600, "10:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatPublicRecordDuration(seconds), text) << seconds;
}

TEST(PublicRecordTranscriptTest, AnObjectIsReadOtherJsonIsNoneAndTextThatIsNoJsonWarns) {
  test::startRecordingLogs();
  const std::optional<DiarizedTranscript> read =
      parsePublicRecordTranscript(R"(  {"segments":[{"speaker":0,"text":"Hello"},{"speaker":-1,"text":"Who?"}]} )");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->segments.size(), 2U);
  EXPECT_EQ(read->segments[1].speakerId, -1);
  EXPECT_FALSE(parsePublicRecordTranscript(" \n"));
  EXPECT_FALSE(parsePublicRecordTranscript(R"([{"speaker":0,"text":"x"}])"));
  // Must come before the bad text below: blank text and a JSON array give no transcript, yet log
  // no warning.
  EXPECT_TRUE(test::matchingLogRecords({.level = "warn", .startsWith = kPublicTranscriptParseLog}).empty());
  EXPECT_FALSE(parsePublicRecordTranscript("not json"));
  EXPECT_FALSE(test::matchingLogRecords({.level = "warn", .startsWith = kPublicTranscriptParseLog}).empty());
}

}  // namespace
}  // namespace tessarel
