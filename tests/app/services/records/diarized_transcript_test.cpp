/*
 * Checks how a transcript with speakers is read from JSON, labelled, timed and written out as
 * text. Parsing is lenient about missing fields and strict about wrong types, and the text export
 * falls back on the raw JSON when parsing fails. The label functions work on a map from speaker id
 * to name and return a new map.
 */
#include "app/services/records/diarized_transcript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/shared/src/files/log_records.h"

namespace tessarel {
namespace {

std::string transcriptText(const DiarizedTranscript& transcript) {
  std::string text;
  for (const auto& segment : transcript.segments) {
    text += std::to_string(segment.speakerId) + "@" + std::to_string(segment.start) + ":" + segment.text + ";";
  }
  return text;
}

TEST(DiarizedTranscriptTest, TheSpeakerIsSpeakerIdElseSpeakerElseZero) {
  // A null speakerId counts as missing and gives way to speaker, while -1 is a value and is kept.
  // A fractional id loses its fraction, so 3.9 becomes 3.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"segments":[{"speakerId":2,"speaker":5,"start":1.5,"text":"a"}]})", "2@1.500000:a;"},
      {R"({"segments":[{"speakerId":null,"speaker":5,"text":"b"}]})", "5@0.000000:b;"},
      {R"({"segments":[{"speaker":3.9}]})", "3@0.000000:;"},
      {R"({"segments":[{"text":"c","end":4}]})", "0@0.000000:c;"},
      {R"({"segments":[{"speakerId":-1,"start":75,"text":"ok"}],"speakerCount":2,"durationSec":80.5})",
       "-1@75.000000:ok;"},
      {R"({"segments":null})", ""},
      {R"({})", ""},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(json);
    EXPECT_EQ(transcriptText(DiarizedTranscript::parse(json)), expected);
  }
}

TEST(DiarizedTranscriptTest, AValueOfTheWrongKindMakesTheWholeTranscriptUnreadable) {
  // One wrong field is enough, including end, speakerCount and durationSec, which the text above
  // never shows.
  const std::vector<std::string> cases{
      R"([])",
      R"({"segments":{"0":{"text":"a"}}})",
      R"({"segments":["a"]})",
      R"({"segments":[{"speakerId":"2"}]})",
      R"({"segments":[{"start":"0"}]})",
      R"({"segments":[{"end":true}]})",
      R"({"segments":[{"text":5}]})",
      R"({"speakerCount":"2"})",
      R"({"durationSec":[]})",
      R"(not json)",
  };
  for (const auto& json : cases) {
    SCOPED_TRACE(json);
    EXPECT_THROW((void)DiarizedTranscript::parse(json), std::exception);
  }
}

TEST(DiarizedTranscriptTest, SpeakersAreLabelledFromZeroAndUnknownWhenNegative) {
  const SpeakerLabels labels{{1, "Ana"}, {2, ""}};
  EXPECT_EQ(speakerLabel(-1, labels), "Unknown");
  EXPECT_EQ(speakerLabel(0, labels), "Speaker 0");
  EXPECT_EQ(speakerLabel(1, labels), "Ana");
  EXPECT_EQ(speakerLabel(2, labels), "Speaker 2");  // an empty label is no label
}

TEST(DiarizedTranscriptTest, ColoursRepeatEveryEightSpeakersAndUnknownHasNone) {
  // The slot is the id modulo eight, so 9 shares the slot of 1.
  EXPECT_EQ(speakerPaletteSlot(9), speakerPaletteSlot(1));
  EXPECT_EQ(speakerPaletteSlot(0), 0u);
  EXPECT_EQ(speakerPaletteSlot(7), 7u);
  EXPECT_EQ(speakerPaletteSlot(-1), std::nullopt);
}

TEST(DiarizedTranscriptTest, TimestampsUseWholeSecondsAndAddHoursFromOneHour) {
  // Seconds are cut, not rounded: 59.9 stays at 00:59, and 3599.99 stays below the hour and gets
  // no hours field. Hours may grow past two digits. Negative, infinite and NaN values show as
  // zero.
  const std::vector<std::pair<double, std::string>> cases{
      {59.9, "00:59"},         {75, "01:15"},
      {3599.99, "59:59"},      {3600, "01:00:00"},
      {36000, "10:00:00"},     {360000, "100:00:00"},
      {-5, "00:00"},           {std::numeric_limits<double>::infinity(), "00:00"},
      {std::nan(""), "00:00"},
  };
  for (const auto& [seconds, expected] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(formatTranscriptTimestamp(seconds), expected);
  }
}

TEST(DiarizedTranscriptTest, TheManageDialogOffersKnownSpeakersElseTheCountElseNothing) {
  const auto transcript =
      DiarizedTranscript::parse(R"({"segments":[{"speakerId":2},{"speakerId":-1},{"speakerId":0},{"speakerId":2}]})");
  // The ids come out sorted, without repeats and without -1. The count of 5 is ignored because the
  // segments name speakers.
  EXPECT_EQ(manageableSpeakers(transcript, 5), (std::vector<std::int64_t>{0, 2}));
  const auto unknownOnly = DiarizedTranscript::parse(R"({"segments":[{"speakerId":-1},{"speakerId":-1}]})");
  // With no known speaker, the count of 2 stands for the ids 0 and 1.
  EXPECT_EQ(manageableSpeakers(unknownOnly, 2), (std::vector<std::int64_t>{0, 1}));
  EXPECT_TRUE(manageableSpeakers(unknownOnly, 0).empty());
  EXPECT_TRUE(manageableSpeakers(unknownOnly, std::nullopt).empty());
}

TEST(DiarizedTranscriptTest, RenamingSetsTheTrimmedNameAndABlankNameClearsIt) {
  const SpeakerLabels labels{{0, "Ana"}, {1, "Ben"}};
  // labels is const and used again below, so each call starts from the same two names.
  EXPECT_EQ(renamedSpeakerLabels(labels, 2, "  Cy  "), (SpeakerLabels{{0, "Ana"}, {1, "Ben"}, {2, "Cy"}}));
  EXPECT_EQ(renamedSpeakerLabels(labels, 1, "   "), (SpeakerLabels{{0, "Ana"}}));
}

TEST(DiarizedTranscriptTest, TheManageDialogSavesAMapOfItsOwnFieldsAlone) {
  // Names are matched to ids by position: the blank second field belongs to id 1, which is
  // therefore left out of the map.
  EXPECT_EQ(managedSpeakerLabels({0, 1, 2}, {" Ana ", "", "Cy"}), (SpeakerLabels{{0, "Ana"}, {2, "Cy"}}));
  EXPECT_TRUE(managedSpeakerLabels({0, 1}, {"", " "}).empty());
}

TEST(DiarizedTranscriptTest, TheBundleTextHasOneLinePerSegmentWithLabelsAndTimes) {
  // The segments are deliberately out of time order, and the text keeps the order of the JSON.
  // Adjacent raw strings join into one.
  const std::optional<std::string> json =
      R"({"segments":[{"speakerId":-1,"start":75,"text":"ok"},{"speakerId":2,"start":3600,"text":"late"},)"
      R"({"speakerId":1,"start":1,"text":"hi"}]})";
  EXPECT_EQ(recordTranscriptText(json, {{1, "Ana"}}),
            "[01:15] Unknown: ok\n[01:00:00] Speaker 2: late\n[00:01] Ana: hi\n");
  // No segments, an empty string and no transcript alike give no text, rather than an empty one.
  EXPECT_EQ(recordTranscriptText(std::string(R"({"segments":[]})"), {}), std::nullopt);
  EXPECT_EQ(recordTranscriptText(std::string(), {}), std::nullopt);
  EXPECT_EQ(recordTranscriptText(std::nullopt, {}), std::nullopt);
}

TEST(DiarizedTranscriptTest, AnUnreadableTranscriptGoesIntoTheBundleRawWithAWarning) {
  // Recording has to begin before the call that logs the warning.
  test::startRecordingLogs();
  const std::string raw = R"({"segments":{"a":1}})";
  // The segments are an object instead of an array, which parsing rejects; the caller gets the
  // JSON back unchanged.
  EXPECT_EQ(recordTranscriptText(raw, {}), raw);
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .startsWith = kRecordBundleTranscriptParseLog}).size(), 1u);
}

}  // namespace
}  // namespace tessarel
