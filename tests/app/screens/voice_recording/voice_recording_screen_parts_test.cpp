/*
 * Checks the plain functions that turn the recorder's status, duration and transcript into what
 * the user sees: texts, tones, button actions, speaker groups, the ambient level and the mini bar.
 * They are called directly with values, so no screen is built here. Larger input sets sit in a
 * local table that one loop walks, and the row's name or input is streamed into the expectation so
 * that a failure says which row broke. The tests share no state; only in the ambient level test
 * does one call depend on the call before it.
 */
#include "app/screens/voice_recording/voice_recording_screen_parts.h"

#include <gtest/gtest.h>

#include "app/screens/voice_recording/voice_recording_screen.h"
#include "app/widgets/mini_recorder_bar.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

using Status = VoiceRecordingStatus;

// A new status needs a row here as well, since the loop sees only what the table lists. The bool
// is the dot: it is true for recording alone, so a paused take shows none even though it can be
// continued.
TEST(VoiceRecordingScreenPartsTest, TheStatusLineFollowsTheTableWithADotOnlyWhileRecording) {
  const struct {
    Status status;
    RecorderStatusLine line;
  } cases[] = {
      {Status::idle, {"Tap to record", RecorderTone::muted, false}},
      {Status::preparing, {"Preparing…", RecorderTone::muted, false}},
      {Status::recording, {"Recording", RecorderTone::error, true}},
      {Status::paused, {"Paused — tap to continue", RecorderTone::muted, false}},
      {Status::saving, {"Saving…", RecorderTone::muted, false}},
      {Status::transcribing, {"Finalizing transcription…", RecorderTone::muted, false}},
      {Status::saved, {"Saved", RecorderTone::primary, false}},
      {Status::error, {"Error", RecorderTone::error, false}},
  };
  // The line is compared as a whole, so a wrong tone or dot fails a row even when its text is
  // right.
  for (const auto& each : cases) EXPECT_EQ(recorderStatusLineFor(each.status), each.line) << toString(each.status);
}

// Minutes are not carried into hours: 4320 s is 72 minutes and reads "72:00" and "72m 00s", and
// 7509 s is 125 * 60 + 9, so "125:09". The duration drops its minutes below 60 s and then leaves
// the seconds unpadded ("0s", "45s"), but pads them to two digits from one minute on ("1m 05s").
TEST(VoiceRecordingScreenPartsTest, TimesAndDurationsReadAsTheRecorderWritesThem) {
  const struct {
    std::int64_t seconds;
    const char* timer;
    const char* duration;
  } cases[] = {
      {0, "00:00", "0s"},      {45, "00:45", "45s"},       {59, "00:59", "59s"},         {60, "01:00", "1m 00s"},
      {65, "01:05", "1m 05s"}, {4320, "72:00", "72m 00s"}, {6000, "100:00", "100m 00s"}, {7509, "125:09", "125m 09s"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(formatMinutesSeconds(each.seconds), each.timer) << each.seconds;
    EXPECT_EQ(formatRecordingDuration(each.seconds), each.duration) << each.seconds;
  }
  // One and three cover the singular and the plural noun; the rest of the sentence stays the same.
  EXPECT_EQ(pendingUploadsText(1), "1 recording waiting to upload — saved on this device");
  EXPECT_EQ(pendingUploadsText(3), "3 recordings waiting to upload — saved on this device");
}

// The status alone does not settle the button. Idle is disabled at 0 s but enabled at 5 s, because
// seconds left over in idle mean a stopped take, and an error becomes "Retry save" only once there
// is audio to save. Preparing stays disabled even with 3 s on the clock.
TEST(VoiceRecordingScreenPartsTest, TheSaveButtonIsBuiltFromStatusSavabilityAndRetry) {
  const struct {
    const char* name;
    Status status;
    std::int64_t seconds;
    const char* label;
    bool enabled;
  } cases[] = {
      {"idle at 0 s", Status::idle, 0, "Save Recording", false},
      {"a stopped take", Status::idle, 5, "Save Recording", true},
      {"recording", Status::recording, 3, "Save Recording", true},
      {"preparing", Status::preparing, 3, "Save Recording", false},
      {"error at 0 s", Status::error, 0, "Save Recording", false},
      {"error with audio", Status::error, 1, "Retry save", true},
      {"saving", Status::saving, 3, "Saving...", false},
      {"saved", Status::saved, 3, "Saved — processing in background", false},
  };
  for (const auto& each : cases) {
    // A fresh state for each row keeps the other members at their defaults, so nothing carries
    // over from the row before.
    VoiceRecordingState state;
    state.status = each.status;
    state.durationSec = each.seconds;
    const RecorderSaveLook look = recorderSaveLookFor(state);
    EXPECT_EQ(look.label, each.label) << each.name;
    EXPECT_EQ(look.enabled, each.enabled) << each.name;
  }
}

TEST(VoiceRecordingScreenPartsTest, TheRecordButtonStartsPausesOrResumesAndWaitsWhileBusy) {
  EXPECT_EQ(recordButtonLookFor(Status::idle).action, RecordButtonAction::start);
  EXPECT_EQ(recordButtonLookFor(Status::saved).action, RecordButtonAction::start);
  EXPECT_EQ(recordButtonLookFor(Status::error).action, RecordButtonAction::start);
  EXPECT_EQ(recordButtonLookFor(Status::recording).action, RecordButtonAction::pause);
  EXPECT_EQ(recordButtonLookFor(Status::recording).tone, RecorderTone::error);
  EXPECT_EQ(recordButtonLookFor(Status::paused).action, RecordButtonAction::resume);
  // A busy button needs both answers: the action none, so that a tap does nothing, and the busy
  // flag for its look.
  for (Status busy : {Status::preparing, Status::saving, Status::transcribing}) {
    EXPECT_EQ(recordButtonLookFor(busy).action, RecordButtonAction::none) << toString(busy);
    EXPECT_TRUE(recordButtonLookFor(busy).busy) << toString(busy);
  }
  // The width is clamped to 320..900 before 22 % of it is taken: 100 counts as 320 and gives 70.4,
  // 700 gives 154, and 2000 counts as 900 and gives 198.
  EXPECT_DOUBLE_EQ(VoiceRecordingScreen::recordButtonDiameter(100), 320 * 0.22) << "clamped up";
  EXPECT_DOUBLE_EQ(VoiceRecordingScreen::recordButtonDiameter(700), 700 * 0.22);
  EXPECT_DOUBLE_EQ(VoiceRecordingScreen::recordButtonDiameter(2000), 900 * 0.22) << "clamped down";
}

// Five segments make three groups, because speaker A's return after B opens a new group instead of
// joining the first. Finished texts of a run are joined by one space, while the unfinished "then"
// stays in the group's separate last field.
TEST(VoiceRecordingScreenPartsTest, SegmentsGroupByRunsOfOneSpeakerWithThePartialAfterOneSpace) {
  const std::vector<TranscriptSegment> segments = {
      {"hello", "A", 0, false}, {"there", "A", 1, false}, {"hi", "B", 2, false},
      {"so", "A", 3, false},    {"then", "A", 4, true},
  };
  const std::vector<SpeakerGroup> groups = groupedSegments(segments);
  // Asserted, not just expected, because the indexing below would read past the end of a shorter
  // list.
  ASSERT_EQ(groups.size(), 3U);
  EXPECT_EQ(groups[0], (SpeakerGroup{"A", "hello there", ""}));
  EXPECT_EQ(groups[1], (SpeakerGroup{"B", "hi", ""}));
  EXPECT_EQ(groups[2], (SpeakerGroup{"A", "so", "then"}));
}

TEST(VoiceRecordingScreenPartsTest, TheAmbientLevelSmoothsWhileRecordingAndRestsOtherwise) {
  // Carried from call to call and changed by them, so the order of the calls below is part of the
  // test.
  double smoothed = 0;
  EXPECT_DOUBLE_EQ(ambientLevel(Status::recording, 0, 0, smoothed), 0.3) << "full scale, a third of the way";
  // The value moves 0.3 of the way towards the new input: from 0 towards 1 gives 0.3, then from
  // 0.3 towards 0 gives 0.3 - 0.3 * 0.3 = 0.21.
  EXPECT_DOUBLE_EQ(ambientLevel(Status::recording, -60, 0, smoothed), 0.3 * 0.7) << "silence decays";
  EXPECT_DOUBLE_EQ(ambientLevel(Status::paused, 0, 0, smoothed), 0.12);
  // Pausing also clears the carried value (0.21 before the call), so a resumed recording starts
  // smoothing from rest.
  EXPECT_DOUBLE_EQ(smoothed, 0);
  EXPECT_DOUBLE_EQ(ambientLevel(Status::idle, 0, 1, smoothed), 0.10);
}

// The location decides as well as the status: on "/voice-recording" the bar stays hidden even
// while recording, and a query after the path must not defeat that match.
TEST(VoiceRecordingScreenPartsTest, TheRecorderBarShowsWhileARecordingRunsOrWaitsButNotOnTheRecorder) {
  using Mark = MiniRecorderBarLook::Mark;
  const struct {
    const char* name;
    Status status;
    std::int64_t seconds;
    bool canSave;
    const char* location;
    bool shown;
    Mark mark;
    const char* label;
  } cases[] = {
      {"recording", Status::recording, 65, true, "/dashboard", true, Mark::blinkingDot, "Recording"},
      {"paused", Status::paused, 65, true, "/records", true, Mark::pauseIcon, "Paused"},
      {"a stopped take", Status::idle, 65, true, "/dashboard", true, Mark::saveIcon, "Ready to save"},
      {"idle at 0 s", Status::idle, 0, false, "/dashboard", false, Mark::blinkingDot, ""},
      {"saving", Status::saving, 65, false, "/dashboard", false, Mark::blinkingDot, ""},
      {"on the recorder", Status::recording, 65, true, "/voice-recording", false, Mark::blinkingDot, ""},
      {"on the recorder with a query", Status::paused, 65, true, "/voice-recording?x=1", false, Mark::blinkingDot, ""},
  };
  for (const auto& each : cases) {
    const MiniRecorderBarLook look = miniRecorderBarLookFor(each.status, each.seconds, each.canSave, each.location);
    EXPECT_EQ(look.shown, each.shown) << each.name;
    // Mark and label of a hidden bar are not compared; those rows carry the blinking dot and an
    // empty label just to fill the struct.
    if (!each.shown) continue;
    EXPECT_EQ(look.mark, each.mark) << each.name;
    EXPECT_EQ(look.label, each.label) << each.name;
    // The rows that get this far all last 65 s, hence the one fixed text.
    EXPECT_EQ(look.time, "01:05") << each.name;
  }
}

}  // namespace
}  // namespace tessarel
