// The record group's move when the live transcript is switched on and off, in a real window.

#include <gtest/gtest.h>
#include <gtkmm/switch.h>

#include <memory>
#include <vector>

#include "app/screens/voice_recording/voice_recording_screen.h"
#include "shared/src/services/speech/speech_recognition.h"
#include "shared/src/services/speech/speech_recognition_service.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/shared/src/services/speech/speech_test_support.h"

namespace tessarel::test::voice_recording_transcript_move_test {
namespace {

// Puts a scripted recogniser and a recorder that reads a WAV file behind the speech service, so
// the transcript switch works without a microphone or a speech engine.
class VoiceRecordingTranscriptMoveTest : public SignedInWindowTest {
 protected:
  void SetUp() override {
    SignedInWindowTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it is checked
    // here before container_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // A recogniser that is there, so that the transcript can be switched on.
    channels_.availability = engine::MethodResponse::success(true);
    const std::filesystem::path heard = writeWavFile(16000 * 5);
    container_.notifier(speechRecognitionServiceProvider)
        .set(std::make_shared<SpeechRecognitionService>([heard] { return std::make_unique<WavFileRecorder>(heard); },
                                                        &channels_));
  }

  // A member, not a local of SetUp, because the speech service is handed its address and is used
  // in the test body.
  ScriptedChannels channels_;
};

TEST_F(VoiceRecordingTranscriptMoveTest, TheRecordGroupMovesDownWithTheTranscriptAndBackWithoutIt) {
  show(kVoiceRecordingLocation, true);
  auto& screen = dynamic_cast<VoiceRecordingScreen&>(shown("voice_recording_screen"));
  auto& record = shown("voice_recording_record_button");
  Gtk::Widget& row = shown("voice_recording_transcript_toggle");
  Gtk::Switch* toggle = nullptr;
  // The switch is reached through its named row, among the row's direct children.
  for (Gtk::Widget* child : dynamic_cast<Gtk::Container&>(row).get_children())
    if (auto* found = dynamic_cast<Gtk::Switch*>(child)) toggle = found;
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(toggle->get_mapped()) << "the switch is on screen with its row";
  EXPECT_EQ(screen.groupAlignment(), 0);
  const int centred = record.get_margin_top();

  // The move runs by the frame clock: it passes through values between its ends and stops at 0.55.
  std::vector<double> seen;
  // Each poll adds the alignment only if it differs from the last one kept, so idle polls leave no
  // duplicates. The end is compared exactly: a move that stops at 0.549 times out.
  const auto settlesAt = [&](double end) {
    return runLoopUntil(
        [&] {
          if (seen.empty() || seen.back() != screen.groupAlignment()) seen.push_back(screen.groupAlignment());
          return screen.groupAlignment() == end;
        },
        kBound);
  };
  toggle->set_active(true);
  ASSERT_TRUE(settlesAt(0.55)) << screen.groupAlignment();
  EXPECT_TRUE(shown("voice_recording_transcript").get_visible());
  EXPECT_GT(record.get_margin_top(), centred) << "the record button sits lower";
  // Checks the range, not the order: an overshoot to 0.6 fails here even though the move then
  // settles.
  for (double value : seen) EXPECT_TRUE(value >= 0 && value <= 0.55) << value;

  // Emptied so that the second check covers only the way back.
  seen.clear();
  toggle->set_active(false);
  ASSERT_TRUE(settlesAt(0)) << screen.groupAlignment();
  EXPECT_EQ(record.get_margin_top(), centred) << "back in the centre";
  for (double value : seen) EXPECT_TRUE(value >= 0 && value <= 0.55) << value;
}

}  // namespace
}  // namespace tessarel::test::voice_recording_transcript_move_test
