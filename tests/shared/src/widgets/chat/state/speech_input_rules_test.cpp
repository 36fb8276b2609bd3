/*
 * Checks the pure rules behind voice input: the clock text, the release zones, the joined
 * transcript and the level bars, each called with plain values and no window.
 */
#include "shared/src/widgets/chat/state/speech_input_rules.h"

#include <gtest/gtest.h>

namespace tessarel::speech_input_rules_test {
namespace {

TEST(SpeechInputRulesTest, ClockZonesAndTranscript) {
  EXPECT_EQ(speechElapsedText(0), "00:00");
  EXPECT_EQ(speechElapsedText(75), "01:15");
  EXPECT_EQ(speechElapsedText(600), "10:00");

  const Size2D screen{1280, 800};
  // Both edges count as inside: x = 640 is half of 1280, and y = 700 is 100 above the bottom.
  EXPECT_TRUE(inSpeechCancelZone({640, 700}, screen));
  EXPECT_TRUE(inSpeechCancelZone({0, 800}, screen));
  EXPECT_FALSE(inSpeechCancelZone({641, 750}, screen)) << "the right half sends";
  EXPECT_FALSE(inSpeechCancelZone({100, 699}, screen)) << "above the zones";
  EXPECT_EQ(speechReleaseText(true), "Release to cancel");
  EXPECT_EQ(speechReleaseText(false), "Release to send");

  EXPECT_EQ(speechTranscriptText(
                {{.text = "price", .isPartial = true}, {.text = "Price the"}, {.text = ""}, {.text = "roof"}}),
            "Price the roof");
  EXPECT_EQ(speechTranscriptText({}), "");
  int draws = 0;
  // The old count picks the value, so the draws run 0.5, 0.0, 0.5 and so on, one for each level in
  // order.
  const auto levels = nextSpeechLevels([&draws] { return (draws++ % 2) ? 0.0 : 0.5; });
  EXPECT_EQ(draws, kSpeechLevelCount);
  EXPECT_DOUBLE_EQ(levels[0], 0.6);
  EXPECT_DOUBLE_EQ(levels[1], 0.2);
}

}  // namespace
}  // namespace tessarel::speech_input_rules_test
