/*
 * Drives the voice recording screen in a real signed-in window, with a generated WAV file in place
 * of the microphone and a test encoder in place of the platform's. The tests press the screen's
 * buttons, then compare three views of the same take: the recorder's state, the texts and toasts
 * on screen, and the backend's record count. State and labels are polled through the main loop,
 * because a press only starts work that ends later. The recorder factory and the encoder are
 * installed for the whole process, so they are set after the base SetUp and taken out again in
 * TearDown. Takes left by a killed process are planted on disk and in the preferences before the
 * screen is opened.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/services/records/voice_recording_draft.h"
#include "app/services/records/voice_recording_provider.h"
#include "platform/channels/native_audio_encoder.h"
#include "platform/prefs/preferences.h"
#include "shared/src/services/speech/audio_recorder.h"
#include "shared/src/services/speech/wav_audio.h"
#include "shared/src/services/speech/wav_file_recorder.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/records/capturing_test_encoder.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/sandbox.h"

namespace tessarel::test::voice_recording_window_test {
namespace {

namespace fs = std::filesystem;

class VoiceRecordingWindowTest : public SignedInWindowTest {
 protected:
  void SetUp() override {
    SignedInWindowTest::SetUp();
    // The base may have skipped or failed without ending this function; nothing below is installed
    // then.
    if (IsSkipped() || HasFatalFailure()) return;
    // Thirty seconds at 16000 samples a second, 480000 samples in all, which outlasts the few
    // seconds the tests record. The content is a 440 Hz sine at 0.3 of full scale, so the input is
    // not silence.
    std::vector<float> tone(16000 * 30);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * M_PI * 440 * i / 16000.0);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before a recorder opens it.
    std::ofstream(source_, std::ios::binary) << buildWavBytes(tone);
    // Copied so that the factory holds its own path and not a pointer to this fixture.
    const fs::path source = source_;
    installAudioRecorderFactory([source] { return std::make_unique<WavFileRecorder>(source); });
    platform::NativeAudioEncoderPlatform::install(std::make_unique<CapturingTestEncoder>());
  }
  void TearDown() override {
    // The base goes first, so the factory and the encoder are still in place while it tears down.
    SignedInWindowTest::TearDown();
    installAudioRecorderFactory({});
    platform::NativeAudioEncoderPlatform::install(nullptr);
  }

  // Waits for the provider's future on each call, so a test may ask for the recorder before the
  // screen has finished loading it.
  VoiceRecordingNotifier& recorder() { return *runUntilComplete(container_.future(voiceRecordingProvider), kBound); }
  // The cast is to a reference: a widget of this name that is not a label throws std::bad_cast
  // instead of giving an empty text.
  std::string textOf(const std::string& name) { return dynamic_cast<Gtk::Label&>(shown(name)).get_text(); }
  bool toastShows(const std::string& text) { return toasts_.saw(text, kBound); }
  // The wide and the narrow layout, each in the light theme and, switched while shown, the dark one.
  void screenshots(const std::string& name) {
    // Three widths in two themes give six images for each name.
    for (int width : {1280, 767, 700}) {
      window_->resize(width, 900);
      // A resize is only a request to the window system, so the new width is awaited before the
      // paint and the shot.
      runLoopUntil([&] { return window_->get_allocated_width() == width; }, std::chrono::seconds(5));
      EXPECT_TRUE(waitForPaintedFrame(*window_));
      EXPECT_TRUE(saveScreenshot(*window_, name + "_" + std::to_string(width)));
      (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
      paintUntilTransitionsEnd();
      EXPECT_TRUE(saveScreenshot(*window_, name + "_" + std::to_string(width) + "_dark"));
      (void)ThemeStyleProvider::applyToScreen({});
      // Back in the light theme before the next width, so that neither its first shot nor the rest
      // of the test runs in the dark one.
      paintUntilTransitionsEnd();
    }
  }
  // Buttons ease into a new theme's colours over a few frames; the shot waits until they are there.
  void paintUntilTransitionsEnd() {
    // Ends after 400 ms, or sooner when no painted frame arrives.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until && waitForPaintedFrame(*window_)) {
    }
  }

  // The backend's records, which each accepted summarise adds one to.
  std::size_t summarised() { return backend_.store().size("userRecords"); }

  // Two levels up from the preferences file, then down: a file at X/Y/prefs gives
  // X/com.tessarel.app/voice_records.
  static fs::path voiceRecordsDir() {
    return platform::Preferences::defaultPath().parent_path().parent_path() / "com.tessarel.app" / "voice_records";
  }
  // A take of `seconds` that a killed process left: its capture and the draft of a running recording, last written
  // a few seconds before the kill.
  platform::Preferences interruptedTake(std::int64_t seconds) {
    const fs::path dir = voiceRecordsDir();
    fs::create_directories(dir);
    // 44 bytes for a WAV header and 32000 for each second, which is 16000 samples of two bytes: 45
    // seconds make 1440044 bytes. Every byte is 'w', so the header holds no usable length and only
    // the file's size tells it.
    std::ofstream(dir / "recording_u.tmp.wav", std::ios::binary)
        << std::string(44 + static_cast<std::size_t>(seconds) * 32000, 'w');
    VoiceRecordingDraft draft;
    draft.uuid = "u";
    draft.m4aPath = (dir / "recording_u.m4a").string();
    draft.wavPath = (dir / "recording_u.tmp.wav").string();
    // 45 seconds give 41 here, so the draft and the capture disagree on purpose of the test. The
    // lower bound keeps a short take positive: 3 seconds give 1, not -1.
    draft.durationAtLastTick = std::max<std::int64_t>(seconds - 4, 1);
    draft.status = "recording";
    // Written through to the end before returning, so the draft is there when the screen opens.
    // The handle is returned for tests that check the key afterwards.
    platform::Preferences preferences = runUntilComplete(platform::Preferences::open());
    runUntilComplete(preferences.setString(VoiceRecordingDraft::kKey, draft.toJsonText()));
    return preferences;
  }
  bool askingAboutTheTake() { return laidOut("voice_recording_recovery_card"); }
  // A few painted frames, after which a question the screen was about to ask would be up.
  void paintFrames(int count) {
    for (int i = 0; i < count; ++i) EXPECT_TRUE(waitForPaintedFrame(*window_));
  }

  fs::path source_ = sandboxDir() / "speech.wav";
  ToastWatch toasts_;
};

// One button starts, pauses and resumes, so each label is awaited before the next press; otherwise
// a press could act on the state before.
TEST_F(VoiceRecordingWindowTest, ARecordingPausedResumedAndSavedIsDeliveredOnceAndLeadsHome) {
  show(kVoiceRecordingLocation, true);
  EXPECT_EQ(textOf("voice_recording_title"), "Voice Recording");
  // The screen warms the recorder up after its first frame; under load that can still be running here.
  EXPECT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Tap to record"; }, kBound))
      << textOf("voice_recording_status");
  EXPECT_EQ(textOf("voice_recording_timer"), "00:00");
  EXPECT_FALSE(shown("voice_recording_save").get_sensitive()) << "nothing recorded yet";
  screenshots("voice_recording_idle");

  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().durationSec >= 2; }, kBound));
  // The label is polled apart from the duration, since the state and the text drawn from it need
  // not change in the same turn of the loop.
  EXPECT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Recording"; }, kBound))
      << textOf("voice_recording_status");
  screenshots("voice_recording_recording");
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Paused — tap to continue"; }, kBound));
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Recording"; }, kBound));

  // Taken right before the save, so the difference counts this save alone.
  const std::size_t before = summarised();
  click("voice_recording_save");
  EXPECT_TRUE(toastShows("Recording saved"));
  // Read without waiting: the record must already be in the store when the toast appears.
  EXPECT_EQ(summarised(), before + 1);
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
  EXPECT_EQ(recorder().state().status, VoiceRecordingStatus::idle) << "cleared after the save";
  EXPECT_EQ(recorder().state().pendingUploadCount, 0);
}

TEST_F(VoiceRecordingWindowTest, LeavingWhileRecordingKeepsItRunningUnderTheBarWhichLeadsBack) {
  show(kVoiceRecordingLocation, true);
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().durationSec >= 1; }, kBound));
  click("voice_recording_back");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
  EXPECT_EQ(recorder().state().status, VoiceRecordingStatus::recording) << "the recording goes on";
  Gtk::Widget& bar = shown("mini_recorder_bar");
  EXPECT_EQ(bar.get_allocated_height(), 38);
  EXPECT_EQ(textOf("mini_recorder_bar_label"), "Recording");
  Gtk::Widget& dot = shown("mini_recorder_bar_dot");
  EXPECT_EQ(dot.get_allocated_width(), 8);
  EXPECT_EQ(dot.get_allocated_height(), 8);
  // The colour reaches both ends of the bar, not only the inset row.
  const auto image = renderWidget(bar);
  ASSERT_TRUE(image);
  // The mask drops the alpha byte, so only red, green and blue are compared.
  const std::uint32_t colour = ThemeStyleProvider::currentTheme().colorScheme.errorContainer.argb & 0xFFFFFF;
  // One pixel in from either end, and the middle. Row 2 lies above the dot, which starts at row 15
  // of the 38.
  for (int x : {1, bar.get_allocated_width() / 2, bar.get_allocated_width() - 2})
    EXPECT_EQ(pixelAt(image, x, 2) & 0xFFFFFF, colour) << x;
  // A round 8 px dot, centred on the bar: painted at its middle, the bar's colour at its box's corners, before it
  // and above it.
  int dotX = 0;
  int dotY = 0;
  ASSERT_TRUE(dot.translate_coordinates(bar, 0, 0, dotX, dotY));
  // Half of 38 is 19, so the 8 px dot has to start at 15.
  EXPECT_EQ(dotY + 4, bar.get_allocated_height() / 2);
  EXPECT_NE(pixelAt(image, dotX + 4, dotY + 4) & 0xFFFFFF, colour) << "the dot's middle";
  // The box's pixels run from 0 to 7. A circle of radius 4 leaves the corner pixels uncovered, so
  // a square dot fails on them; the last two points catch one painted outside its box.
  for (const auto& [x, y] :
       {std::pair{dotX, dotY}, std::pair{dotX + 7, dotY}, std::pair{dotX, dotY + 7}, std::pair{dotX + 7, dotY + 7},
        std::pair{dotX - 2, dotY + 4}, std::pair{dotX + 4, dotY - 2}})
    EXPECT_EQ(pixelAt(image, x, y) & 0xFFFFFF, colour) << x << "," << y;
  screenshots("voice_recording_bar");
  click("mini_recorder_bar");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kVoiceRecordingLocation; }, kBound)) << location();
  // The take is still running after the way back, so it is ended here and not left to the
  // teardown.
  runUntilComplete(recorder().discard(), kBound);
}

TEST_F(VoiceRecordingWindowTest, AnInterruptedRecordingAsksOnceAndADiscardIsConfirmedAndToasted) {
  const fs::path dir = voiceRecordsDir();
  // Planted before the screen opens, so that the recorder finds it when it loads.
  platform::Preferences preferences = interruptedTake(45);

  show(kVoiceRecordingLocation, true);
  // The draft says "recording", yet the restored take has to be paused: no process is capturing it
  // any more.
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().status == VoiceRecordingStatus::paused; }, kBound))
      << toString(recorder().state().status) << " " << recorder().state().durationSec;
  EXPECT_EQ(textOf("voice_recording_recovery_title"), "Unsaved recording found");
  // 45 seconds is the length by the capture's size; the draft's last tick says 41.
  EXPECT_EQ(textOf("voice_recording_recovery_message"),
            "A 45s recording was interrupted before it could be saved. Would you like to keep it or discard it?");
  screenshots("voice_recording_dialog");
  // Declining to keep the take only leads to a second question; the deletion waits for its confirm
  // button.
  click("voice_recording_recovery_cancel");
  EXPECT_EQ(textOf("voice_recording_discard_title"), "Discard this recording?");
  EXPECT_EQ(textOf("voice_recording_discard_message"),
            "45s of audio will be permanently deleted. This cannot be undone.");
  click("voice_recording_discard_confirm");
  EXPECT_TRUE(toastShows("Recording discarded"));
  EXPECT_EQ(recorder().state().status, VoiceRecordingStatus::idle);
  // A discard has to remove both the capture and the draft's key, as the two together make up an
  // interrupted take.
  EXPECT_FALSE(fs::exists(dir / "recording_u.tmp.wav"));
  EXPECT_FALSE(preferences.containsKey(VoiceRecordingDraft::kKey));
}

TEST_F(VoiceRecordingWindowTest, TheInterruptedTakeIsAskedAboutOncePerVisitAndAgainOnTheNextVisit) {
  (void)interruptedTake(45);
  show(kVoiceRecordingLocation, true);
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().status == VoiceRecordingStatus::paused; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return askingAboutTheTake(); }, kBound));
  ASSERT_TRUE(clickOnScreenUntil("voice_recording_recovery_confirm", [&] { return !askingAboutTheTake(); }));
  EXPECT_EQ(recorder().state().status, VoiceRecordingStatus::paused) << "kept";

  // Shown a second time in the same visit: the window hidden and shown again, the take resumed and paused again.
  window_->hide();
  // Runs the loop until nothing is pending, so the hide is dealt with before the window is shown
  // again.
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  window_->show();
  // That a question does not appear cannot be awaited, so a few frames are let pass before
  // looking.
  paintFrames(3);
  EXPECT_FALSE(askingAboutTheTake()) << "shown again in the same visit";
  ASSERT_TRUE(clickOnScreenUntil("voice_recording_record_button",
                                 [&] { return recorder().state().status == VoiceRecordingStatus::recording; }));
  ASSERT_TRUE(clickOnScreenUntil("voice_recording_record_button",
                                 [&] { return recorder().state().status == VoiceRecordingStatus::paused; }));
  paintFrames(3);
  EXPECT_FALSE(askingAboutTheTake()) << "paused again in the same visit";

  // Away and back through the bar: a new visit asks again.
  ASSERT_TRUE(clickOnScreenUntil("voice_recording_back", [&] { return location() == kDashboardLocation; }));
  EXPECT_EQ(textOf("mini_recorder_bar_label"), "Paused");
  ASSERT_TRUE(clickOnScreenUntil("mini_recorder_bar", [&] { return location() == kVoiceRecordingLocation; }));
  EXPECT_TRUE(runLoopUntil([&] { return askingAboutTheTake(); }, kBound)) << "a new visit";
  ASSERT_TRUE(clickOnScreenUntil("voice_recording_recovery_confirm", [&] { return !askingAboutTheTake(); }));
  // Keeping the take leaves it paused, so it is discarded to end the test without one.
  runUntilComplete(recorder().discard(), kBound);
}

TEST_F(VoiceRecordingWindowTest, LeavingAStoppedTakeSavesItOnceHoweverOftenBackIsPressed) {
  show(kVoiceRecordingLocation, true);
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().durationSec >= 1; }, kBound));
  // Stopped through the recorder, because the screen's record button only pauses a running take.
  runUntilComplete(recorder().stopRecording(), kBound);
  ASSERT_TRUE(recorder().state().canSave());
  const std::size_t before = summarised();
  auto& back = dynamic_cast<Gtk::Button&>(shown("voice_recording_back"));
  // Each call runs the button's handlers at once, with no turn of the main loop between them, so
  // the later presses come before the first one's queued work can go on.
  back.clicked();
  back.clicked();
  back.clicked();
  EXPECT_TRUE(toastShows("Recording saved"));
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
  EXPECT_EQ(summarised(), before + 1) << "one save for three presses";
}

// The recorder's row of the writes driven while their screen is built anew: the screen is left for the dashboard
// and opened again while the save's summary is out, as a user does through the navigation.
TEST_F(VoiceRecordingWindowTest, ASaveWhileTheScreenIsBuiltAnewIsSentOnceToastedOnceAndLeadsHome) {
  // Does nothing when the button is absent, unmapped or insensitive, as it may be while the screen
  // is replaced or a save is out.
  const auto pressSave = [&] {
    auto* save = dynamic_cast<Gtk::Button*>(find("voice_recording_save"));
    if (save && save->get_mapped() && save->is_sensitive()) save->clicked();
    runUntilIdle();
  };
  // A failed ASSERT leaves only this lambda, not the test, and needs it to return void.
  const auto goTo = [&](const std::string& where) {
    container_.read(authRouterProvider)->go(where);
    ASSERT_TRUE(runLoopUntil([&] { return location() == where; }, kBound)) << where << " went to " << location();
  };
  const RebuildDuringWriteCase write{
      .name = "the recorder's save, its screen left and opened again",
      .method = "POST",
      .path = "/go-api/records/summarize",
      .reply = {.body = R"({"assessment_file_uid":"file-9001"})"},
      .open =
          [&] {
            show(kVoiceRecordingLocation, true);
            ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Tap to record"; }, kBound));
            click("voice_recording_record_button");
            ASSERT_TRUE(runLoopUntil([&] { return recorder().state().durationSec >= 2; }, kBound));
            // Switched on last, once the take is running, so that the requests made while opening
            // the screen come before it.
            backend_.rest().setRecording(true);
          },
      .press = pressSave,
      .rebuild =
          [&] {
            // Waiting for each location in turn makes sure the screen is really left before it is
            // opened again.
            goTo(kDashboardLocation);
            goTo(kVoiceRecordingLocation);
            (void)shown("voice_recording_save");
          },
      .outcomesShown = [&] { return static_cast<int>(toasts_.count("Recording saved")); }};
  runRebuildDuringWrite(backend_.rest(), write);
  // The press was made on the first screen, but the user is on the second when the save ends, and
  // has to be led home from there.
  EXPECT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
  EXPECT_EQ(recorder().state().status, VoiceRecordingStatus::idle) << "the saved take is cleared";
}

TEST_F(VoiceRecordingWindowTest, AWaitingTakeDeliveredLaterReadsSavedAndIsNotOfferedAgain) {
  // Set before the save, so its first upload is refused.
  backend_.summarizeOutcomes().answerWith(500);
  show(kVoiceRecordingLocation, true);
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().durationSec >= 1; }, kBound));
  // A duration of one second does not by itself mean that the button can be pressed, so its
  // sensitivity is awaited too.
  ASSERT_TRUE(runLoopUntil([&] { return shown("voice_recording_save").get_sensitive(); }, kBound));
  click("voice_recording_save");
  EXPECT_TRUE(
      toastShows("Upload did not complete. The recording is saved on this device and will upload automatically."));
  ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Error"; }, kBound));
  // Counted after the refused upload, so the rise by one below belongs to the retry.
  const std::size_t before = summarised();

  backend_.summarizeOutcomes().answerWith(201);
  click("voice_recording_upload_now");
  ASSERT_TRUE(runLoopUntil([&] { return summarised() == before + 1; }, kBound));
  EXPECT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Saved"; }, kBound))
      << textOf("voice_recording_status");
  EXPECT_TRUE(runLoopUntil(
      [&] {
        // Looked up anew on each poll, with null counted as not there yet, because the mark may
        // appear only after the status changes.
        Gtk::Widget* saved = findWidgetByName(*window_, "voice_recording_saved");
        return saved && saved->get_visible();
      },
      kBound))
      << "the saved mark, not Retry save";

  ASSERT_TRUE(clickOnScreenUntil("voice_recording_back", [&] { return location() == kDashboardLocation; }));
  container_.read(authRouterProvider)->go(kVoiceRecordingLocation);
  ASSERT_TRUE(runLoopUntil([&] { return location() == kVoiceRecordingLocation; }, kBound));
  paintFrames(5);
  EXPECT_FALSE(askingAboutTheTake()) << "the delivered take is no interrupted one";
  // Still one more than before: opening the screen again has not sent the take a second time.
  EXPECT_EQ(summarised(), before + 1);
}

TEST_F(VoiceRecordingWindowTest, WithoutAMicrophoneTheScreenSaysNoneIsAvailableAndNoBadState) {
  // Replaces SetUp's factory with an empty one, before the screen opens and warms the recorder up.
  installAudioRecorderFactory({});
  show(kVoiceRecordingLocation, true);
  // Expected before any press, so it comes from opening the screen; the press below then brings
  // the error status.
  EXPECT_TRUE(toastShows("No microphone or sound server is available to record from."));
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Error"; }, kBound));
  for (const std::string& toast : toastTexts(*window_)) EXPECT_FALSE(toast.starts_with("Bad state")) << toast;
  EXPECT_EQ(recorder().state().errorMessage, "No microphone or sound server is available to record from.");
}

}  // namespace
}  // namespace tessarel::test::voice_recording_window_test
