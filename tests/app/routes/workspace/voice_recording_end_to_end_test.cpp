// The recorder and hold-to-talk end to end: spoken audio from a private sound server's pipe source, the real capture
// and encoder plugins behind their channels, the screen and the chat panel in a real window, and the development
// backend's object store, summaries, transcriptions and agent.

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/records/voice_recording_draft.h"
#include "app/services/records/voice_recording_notifier.h"
#include "app/services/records/voice_recording_provider.h"
#include "platform/channels/audio_recorder_client.h"
#include "platform/channels/native_audio_encoder.h"
#include "platform/prefs/preferences.h"
#include "plugins/audio_recorder/audio_recorder_plugin.h"
#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"
#include "shared/src/services/speech/audio_recorder.h"
#include "shared/src/services/speech/channel_audio_recorder.h"
#include "shared/src/services/speech/speech_recognition.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/speech_input_button.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/audio_probe.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::test::voice_recording_end_to_end_test {
namespace {

namespace fs = std::filesystem;

// The data directory a child recording process works in: the parent's, so that it finds what the child left.
constexpr const char* kChildDataHome = "TESSAREL_RECORDING_CHILD_DATA_HOME";

// The directory is found from the preferences file: two parents up, then down into the app's own
// folder. With preferences at /d/app/prefs.json it is /d/com.tessarel.app/voice_records. The child
// process calls this too, after taking over the parent's data home, so that both name the same
// place.
fs::path recordingsDirOfThisProcess() {
  return platform::Preferences::defaultPath().parent_path().parent_path() / "com.tessarel.app" / "voice_records";
}

// The real capture and encoder plugins behind their channels, installed for the recorder while it lives.
class RealRecorderPlugins {
 public:
  // The factory keeps a bare pointer to the member client, and each recorder it makes refers to
  // that one client. A recorder must therefore be gone before this object is.
  RealRecorderPlugins() {
    host_.registerPlugin(audio_recorder_plugin_register_with_registrar);
    host_.registerPlugin(native_audio_encoder_plugin_register_with_registrar);
    platform::AudioRecorderClient* microphone = &microphone_;
    installAudioRecorderFactory([microphone] { return std::make_unique<ChannelAudioRecorder>(*microphone); });
    platform::NativeAudioEncoderPlatform::install(
        std::make_unique<platform::MethodChannelNativeAudioEncoder>(host_.transport()));
  }
  // Both installations are undone here, before the members are destroyed: the factory points at
  // microphone_ and the encoder channel was built on host_'s transport.
  ~RealRecorderPlugins() {
    installAudioRecorderFactory({});
    platform::NativeAudioEncoderPlatform::install(nullptr);
  }
  // The installed factory holds the address of this object's client, and a copy's destructor would
  // uninstall the plugins under the original.
  RealRecorderPlugins(const RealRecorderPlugins&) = delete;
  RealRecorderPlugins& operator=(const RealRecorderPlugins&) = delete;

 private:
  // The order of these two members matters: microphone_ is initialised from host_.transport(), so
  // host_ has to be built first, and it is destroyed last.
  PluginHost host_;
  platform::AudioRecorderClient microphone_{host_.transport()};
};

// Each test gets its own sound server, already playing speech, and real plugins pointed at it.
// Tests drive the screen by widget name, then judge the result from three sides: the notifier's
// state, the files on disk and what the backend stored. Counts are relative to the seeded records,
// noted before the test begins.
class VoiceRecordingEndToEndTest : public SignedInWindowTest {
 protected:
  void SetUp() override {
    SignedInWindowTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // looked for here before more is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    speech_ = spokenPcm("Check the flashing around the north chimney. The ridge capping is cracked along its length.");
    if (speech_.empty()) GTEST_SKIP() << "espeak-ng or ffmpeg is not installed";
    server_ = std::make_unique<PrivateSoundServer>();
    if (!server_->started()) GTEST_SKIP() << "pulseaudio could not be started here";
    // The address is in the environment before the plugins exist, so that a capture started
    // through them connects to the private server and not to the one of the desktop.
    g_setenv("PULSE_SERVER", server_->address().c_str(), TRUE);
    plugins_ = std::make_unique<RealRecorderPlugins>();
    // The fault hook serves as a counter. It returns nullopt for each request, so the store
    // answers as usual, while a PUT whose Authorization starts with AWS4-HMAC-SHA256 adds one. A
    // request without that header is compared as an empty string and is not counted.
    backend_.objectStore().setFault([this](const FakeRequest& request) -> std::optional<FakeResponse> {
      if (request.method == "PUT" && request.headers.get("Authorization").value_or("").starts_with("AWS4-HMAC-SHA256"))
        ++signedPuts_;
      return std::nullopt;
    });
    // The seeded records' ids, taken before a test can add one: summarised() reports what is not
    // in this set.
    for (const Json* record : backend_.store().select("userRecords", {})) earlier_.insert(record->at("id"));
    server_->play(speech_);
  }
  void TearDown() override {
    // The base fixture is taken down while the plugins and the server still stand, then the
    // plugins, then the server they record from. After a skipped SetUp the pointers are still null
    // and resetting them does nothing.
    SignedInWindowTest::TearDown();
    plugins_.reset();
    server_.reset();
    g_unsetenv("PULSE_SERVER");
  }

  // The notifier comes from an asynchronous provider, so the main loop is run until its future
  // completes, for at most kBound.
  VoiceRecordingNotifier& recorder() { return *runUntilComplete(container_.future(voiceRecordingProvider), kBound); }
  // The cast is to a reference: a widget of that name which is no label throws std::bad_cast, and
  // the test fails there.
  std::string textOf(const std::string& name) { return dynamic_cast<Gtk::Label&>(shown(name)).get_text(); }
  void expectToast(const std::string& text) {
    // Each distinct toast seen while waiting is kept for the failure message, since a toast may be
    // gone again by the time the wait ends.
    std::vector<std::string> toasts;
    EXPECT_TRUE(runLoopUntil(
        [&] {
          for (const std::string& toast : toastTexts(*window_)) {
            if (toast == text) return true;
            if (std::find(toasts.begin(), toasts.end(), toast) == toasts.end()) toasts.push_back(toast);
          }
          return false;
        },
        kBound))
        << text << " never shown; shown: " << testing::PrintToString(toasts) << "; "
        << toString(recorder().state().status) << " at " << recorder().state().durationSec << " s, "
        << recorder().state().errorMessage.value_or("no error");
  }
  // Recording from the record button until `seconds` have run and the microphone was heard above silence.
  void recordFor(std::int64_t seconds) {
    click("voice_recording_record_button");
    // Latched, because speech has pauses: a level of -30 dB in the first second and -60 dB when
    // the duration reaches `seconds` still counts as heard. Without the latch both would have to
    // hold at the same poll.
    bool heard = false;
    ASSERT_TRUE(runLoopUntil(
        [&] {
          heard = heard || recorder().amplitudeDb() > -50;
          return heard && recorder().state().durationSec >= seconds;
        },
        kBound))
        << "heard " << heard << ", " << toString(recorder().state().status) << " at " << recorder().state().durationSec
        << " s, " << recorder().state().errorMessage.value_or("no error");
    ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Recording"; }, kBound));
    // The screen follows the state a turn later: a save is clicked once the button takes it.
    ASSERT_TRUE(runLoopUntil([&] { return shown("voice_recording_save").get_sensitive(); }, kBound));
  }
  // The summaries the backend accepted, as the records they added.
  std::vector<Json> summarised() {
    // The records are copied out, so a caller may keep them while the store goes on changing.
    std::vector<Json> added;
    for (const Json* record : backend_.store().select("userRecords", {}))
      if (!earlier_.contains(record->at("id"))) added.push_back(*record);
    return added;
  }
  // What the object store holds for the record, probed.
  Json probedUpload(const Json& record) {
    const std::optional<FakeStoredObject> object =
        backend_.objectStore().object(record["file"]["bucket"], record["file"]["key"]);
    // An object the store does not hold gives an empty Json, which expectSpeechAudio then rejects
    // for having no streams.
    if (!object) return Json();
    const fs::path copy = sandboxDir() / "uploaded.m4a";
    // The stream is a temporary, closed at the end of this statement, so the copy is complete on
    // disk before it is probed. A copy from an earlier call is overwritten.
    std::ofstream(copy, std::ios::binary) << object->body;
    return probeAudio(copy);
  }
  static void expectSpeechAudio(const Json& probe) {
    // Fatal, because the lines below index the first stream. The probe gives the sample rate as
    // text and the channel count as a number, hence the different literals.
    ASSERT_TRUE(probe.contains("streams") && !probe["streams"].empty()) << probe.dump();
    EXPECT_EQ(probe["streams"][0]["codec_name"], "aac");
    EXPECT_EQ(probe["streams"][0]["sample_rate"], "16000");
    EXPECT_EQ(probe["streams"][0]["channels"], 1);
  }
  fs::path recordingsDir() const { return recordingsDirOfThisProcess(); }
  // Looks at regular files directly in `dir` and does not descend, so a search of the recordings
  // directory leaves out what is in its pending folder. An empty ending matches each file, which
  // makes filesIn(pending, "") a test for an empty queue; a missing directory counts as empty too.
  std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ending) const {
    std::vector<fs::path> found;
    if (!fs::exists(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename().string().ends_with(ending)) found.push_back(entry.path());
    return found;
  }

  std::vector<std::uint8_t> speech_;
  std::unique_ptr<PrivateSoundServer> server_;
  std::unique_ptr<RealRecorderPlugins> plugins_;
  std::set<Json> earlier_;
  int signedPuts_ = 0;
};

TEST_F(VoiceRecordingEndToEndTest, SpeechRecordedPausedResumedAndSavedIsUploadedAndSummarisedOnce) {
  show(kVoiceRecordingLocation, true);
  EXPECT_EQ(textOf("voice_recording_status"), "Tap to record");
  recordFor(2);
  // The one button starts, pauses and resumes: the first press came from recordFor, this one
  // pauses, and the next goes on with the same take.
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Paused — tap to continue"; }, kBound));
  click("voice_recording_record_button");
  // The clock had reached at least 2 before the pause; waiting for 3 gives the resumed part time
  // to run.
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().durationSec >= 3; }, kBound));
  // Pausing and resuming have sent nothing to the object store; the upload belongs to the save.
  EXPECT_EQ(signedPuts_, 0);

  click("voice_recording_save");
  expectToast("Recording saved");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
  // Both parts of the take go up as a single object.
  EXPECT_EQ(signedPuts_, 1);
  const std::vector<Json> added = summarised();
  ASSERT_EQ(added.size(), 1u);
  expectSpeechAudio(probedUpload(added.front()));
  EXPECT_TRUE(filesIn(recordingsDir() / "pending", "").empty()) << "nothing left waiting";
}

TEST_F(VoiceRecordingEndToEndTest, ASummaryThatFailsLeavesThePairQueuedUntilUploadNowDeliversIt) {
  // Just the summary call is made to fail. The object store still accepts the audio, so this is
  // the case of an upload done without its record.
  backend_.summarizeOutcomes().answerWith(500);
  show(kVoiceRecordingLocation, true);
  recordFor(2);
  click("voice_recording_save");
  expectToast("Upload did not complete. The recording is saved on this device and will upload automatically.");
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().pendingUploadCount == 1; }, kBound));
  // A save that did not get through stays on the recorder, where one that succeeds goes on to the
  // dashboard.
  EXPECT_EQ(location(), kVoiceRecordingLocation);
  EXPECT_EQ(textOf("voice_recording_pending_text"), "1 recording waiting to upload — saved on this device");
  const fs::path pending = recordingsDir() / "pending";
  const std::vector<fs::path> audio = filesIn(pending, ".m4a");
  ASSERT_EQ(audio.size(), 1u);
  // replace_extension changes the path it is called on, so it works on a copy and audio.front()
  // still names the .m4a for the checks below.
  EXPECT_TRUE(fs::exists(fs::path(audio.front()).replace_extension(".json"))) << "the audio and its sidecar";
  expectSpeechAudio(probeAudio(audio.front()));
  EXPECT_TRUE(summarised().empty());

  // The queued files are still there when the backend accepts, and go only after its 201.
  std::optional<bool> queuedAtAnswer;
  // Looks at the disk at the moment the backend answers. A check after the wait would come too
  // late, as the files are gone by then.
  backend_.summarizeOutcomes().onAnswer([&](unsigned) { queuedAtAnswer = fs::exists(audio.front()); });
  backend_.summarizeOutcomes().answerWith(201);
  click("voice_recording_upload_now");
  // Both halves are waited for together, because the record is added at the answer and the files
  // are removed after it.
  ASSERT_TRUE(runLoopUntil([&] { return summarised().size() == 1 && filesIn(pending, "").empty(); }, kBound));
  // The optional tells two failures from success: it is empty if no answer was given, and false if
  // the audio had been removed before the answer.
  EXPECT_EQ(queuedAtAnswer, true);
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().pendingUploadCount == 0; }, kBound));
  // The notice is hidden, not removed, so its visibility is what is checked.
  EXPECT_TRUE(runLoopUntil([&] { return !findWidgetByName(*window_, "voice_recording_pending_notice")->get_visible(); },
                           kBound));
  expectSpeechAudio(probedUpload(summarised().front()));
}

TEST_F(VoiceRecordingEndToEndTest, ASaveThenADiscardedTakeIsOneSummaryAndLeavesNoCapture) {
  show(kVoiceRecordingLocation, true);
  recordFor(1);
  click("voice_recording_save");
  expectToast("Recording saved");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();

  // The save left for the dashboard, so the second take needs the recorder opened again.
  container_.read(authRouterProvider)->go(kVoiceRecordingLocation);
  // The saved toast would take the click meant for the record button.
  ASSERT_TRUE(runLoopUntil([&] { return toastTexts(*window_).empty(); }, kBound));
  recordFor(1);
  // Discards through the notifier and waits for its future, so the checks below see the finished
  // state.
  runUntilComplete(recorder().discard(), kBound);
  EXPECT_EQ(recorder().state().status, VoiceRecordingStatus::idle);
  EXPECT_EQ(summarised().size(), 1u);
  // Still the one PUT of the first take: the discarded one was not uploaded.
  EXPECT_EQ(signedPuts_, 1);
  EXPECT_TRUE(filesIn(recordingsDir(), ".tmp.wav").empty());
}

TEST_F(VoiceRecordingEndToEndTest, ATakeWhoseSoundServerGoesPausesWithANoticeAndSavesWhatWasCaptured) {
  show(kVoiceRecordingLocation, true);
  recordFor(2);
  // Takes the sound server away in the middle of the recording. TearDown resets the same pointer
  // again, which is harmless once it is null.
  server_.reset();
  ASSERT_TRUE(runLoopUntil([&] { return textOf("voice_recording_status") == "Paused — tap to continue"; }, kBound))
      << textOf("voice_recording_status");
  expectToast("The microphone stopped. The recording is paused and what was captured is kept.");
  EXPECT_TRUE(saveScreenshot(*window_, "voice_recording_capture_ended"));
  // Read after the pause and compared again further down, once the toast has gone: had the clock
  // kept running, the two readings would differ.
  const std::int64_t shownSeconds = recorder().state().durationSec;
  EXPECT_TRUE(
      runLoopUntil([&] { return textOf("voice_recording_timer") == formatMinutesSeconds(shownSeconds); }, kBound))
      << textOf("voice_recording_timer");
  ASSERT_TRUE(runLoopUntil([&] { return toastTexts(*window_).empty(); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return shown("voice_recording_save").get_sensitive(); }, kBound));
  EXPECT_EQ(recorder().state().durationSec, shownSeconds) << "the timer stopped with the capture";
  click("voice_recording_save");
  expectToast("Recording saved");
  const std::vector<Json> added = summarised();
  ASSERT_EQ(added.size(), 1u);
  const Json probe = probedUpload(added.front());
  expectSpeechAudio(probe);
  // One second of slack for whole-second display and encoding: with 3 s shown the audio must last
  // at least 2 s. The probe gives the duration as text, hence stod.
  EXPECT_GE(std::stod(probe["format"]["duration"].get<std::string>()), static_cast<double>(shownSeconds) - 1)
      << "the audio saved is the time shown";
  // A record without a duration reads as 0.0 and fails, since at least 2 s were recorded and the
  // limit is then at least 1.
  EXPECT_GE(added.front().value("durationSec", 0.0), static_cast<double>(shownSeconds) - 1)
      << "the record is as long as its audio";
}

// Hold-to-talk in a workspace's chat panel, on the same microphone: the speech bar held down through the X server.
class HoldToTalkEndToEndTest : public VoiceRecordingEndToEndTest {
 protected:
  // The open panel's speech bar, in place of its text field.
  SpeechInputButton& speechBar() {
    // Opens the workspace, then the panel from its bubble, then swaps the text field for the
    // speech bar. Failures throw because gtest's fatal assertions cannot be used in a function
    // that returns a value; gtest reports the exception as a failure of the test.
    show(kWorkspace, true);
    panel_ = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
    if (panel_ == nullptr) throw std::runtime_error("global_chat_panel");
    // The overlay's own panel: the shell's beneath has controls of the same names.
    const auto opened = [&] { return panel_->shape() == ChatPanelShape::floating; };
    clickInPanelUntil("chat_panel_bubble", opened);
    if (!opened()) throw std::runtime_error("the bubble does not open the panel");
    // Looked up afresh at each call, because the composer may replace the bar. The reference
    // returned below is good until a message is sent.
    const auto bar = [&] { return dynamic_cast<SpeechInputButton*>(findWidgetByName(*panel_, "chat_speech_input")); };
    const auto drawn = [&] {
      SpeechInputButton* found = bar();
      auto* label = found ? findWidgetAs<Gtk::Label>(*found, "chat_speech_label") : nullptr;
      return found && found->get_is_drawable() && label && label->get_text() == "Hold to talk";
    };
    clickInPanelUntil("chat_speech_toggle", drawn);
    if (!drawn()) throw std::runtime_error("chat_speech_input never reads \"Hold to talk\"");
    EXPECT_TRUE(waitForPaintedFrame(*bar()));
    return *bar();
  }
  // Clicks the panel's control through the X server until `done` holds.
  void clickInPanelUntil(const std::string& name, const std::function<bool()>& done) {
    // Clicks again if one had no effect, but gives each up to 10 s first, as a hasty second click
    // on a toggle could undo the first. `done` is asked before each click. The loop ends quietly
    // at the bound, so callers check the condition themselves.
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (!done() && std::chrono::steady_clock::now() < end) {
      Gtk::Widget* control = findWidgetByName(*panel_, name);
      if (control && control->get_is_drawable() && waitForPaintedFrame(*control)) clickOnScreen(*control);
      runLoopUntil(done, std::chrono::seconds(10));
    }
  }
  // Holds the bar down until it records and `seconds` have run on its clock, its overlay drawn and the bar at rest
  // in the window: the release is aimed at where the bar is, not where a layout in progress had it.
  void holdFor(SpeechInputButton& bar, int seconds) {
    // The press goes to the bar's centre, so the bar must have stopped moving first. The button is
    // still down when this returns; the caller chooses where to release it.
    ASSERT_TRUE(settled(bar));
    ASSERT_TRUE(holdOnScreen(bar, bar.get_allocated_width() / 2, bar.get_allocated_height() / 2));
    ASSERT_TRUE(runLoopUntil([&] { return bar.recording() && bar.elapsedSeconds() >= seconds; }, kBound))
        << "recording " << bar.recording() << " for " << bar.elapsedSeconds() << " s";
    ASSERT_TRUE(runLoopUntil([&] { return bar.overlay() != nullptr && bar.overlay()->get_mapped(); }, kBound));
    ASSERT_TRUE(waitForPaintedFrame(*bar.overlay()));
    ASSERT_TRUE(settled(bar));
  }
  // Whether the widget keeps its place in the window over two painted frames in a row (within the bound).
  bool settled(Gtk::Widget& widget) {
    // Empty at first, so a single frame cannot count as settled. With y at 20, 24 and 24 over
    // three frames and the rest unchanged, the third one returns true.
    std::optional<std::array<int, 4>> last;
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < end) {
      if (!waitForPaintedFrame(widget)) return false;
      int x = 0;
      int y = 0;
      // Fails when the widget and the window share no toplevel, as for a widget already taken out
      // of the tree; waiting longer would not help.
      if (!widget.translate_coordinates(*window_, 0, 0, x, y)) return false;
      const std::array<int, 4> place{x, y, widget.get_allocated_width(), widget.get_allocated_height()};
      if (last == place) return true;
      last = place;
    }
    return false;
  }
  // The panel's labels that read one of the development backend's transcriptions.
  std::vector<std::string> heardInPanel() {
    // Walks the panel's widget tree and adds one entry per matching label, so a message listed
    // twice is found twice. Unmapped labels are passed over.
    std::vector<std::string> found;
    // A std::function and not a plain lambda, because the visitor calls itself for the children.
    const std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped()) {
        // The texts are compared whole, in the backend's wording. The second differs from the
        // spoken sentence, "The ridge capping is cracked along its length."
        for (const char* said :
             {"Check the flashing around the north chimney.", "Ridge capping is cracked along the whole length."})
          if (label->get_text() == said) found.push_back(said);
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children()) visit(*child);
    };
    visit(*panel_);
    return found;
  }

  // The mean brightness, 0 to 255, of a block at the panel's centre as the X server shows it, after a painted frame.
  double panelBrightness() {
    // Returns -1 when nothing could be read, which is below any real brightness, and a caller
    // asking for more than 0 notices it.
    if (!waitForPaintedFrame(*panel_)) return -1;
    int x = 0;
    int y = 0;
    // The picture is taken from the window, so the panel's centre is first turned into window
    // coordinates. It becomes the block's top-left corner.
    if (!panel_->translate_coordinates(*window_, panel_->get_allocated_width() / 2, panel_->get_allocated_height() / 2,
                                       x, y)) {
      return -1;
    }
    constexpr int kSide = 16;
    const Glib::RefPtr<Gdk::Pixbuf> shown = Gdk::Pixbuf::create(window_->get_window(), x, y, kSide, kSide);
    if (!shown) return -1;
    double sum = 0;
    for (int row = 0; row < kSide; ++row) {
      for (int column = 0; column < kSide; ++column) {
        const std::uint32_t pixel = pixelAt(shown, column, row);
        // Adds the three colour bytes: 0x204060 gives 32 + 64 + 96 = 192.
        sum += ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
      }
    }
    // Three channels over 16 by 16 pixels make 768 values; an all-white block sums to 195840 and
    // gives 255.
    return sum / (3.0 * kSide * kSide);
  }

  // Set by speechBar(), which has to run before the helpers that dereference it.
  FloatingChatPanel* panel_ = nullptr;
};

TEST_F(HoldToTalkEndToEndTest, SpeechHeldDownIsTranscribedAndSentAsTheUsersMessage) {
  SpeechInputButton& bar = speechBar();
  // Measured before the hold, as the reference for the dimmed reading further down.
  const double undimmed = panelBrightness();
  ASSERT_GT(undimmed, 0);
  holdFor(bar, 2);
  ASSERT_NE(bar.overlay(), nullptr);
  EXPECT_TRUE(saveScreenshot(*window_, "hold_to_talk_recording"));
  // A quarter darker at least: a panel at 240 must read below 180 while the overlay is up.
  EXPECT_LT(panelBrightness(), undimmed * 0.75) << "the dimming layer is drawn beneath the panel";
  ASSERT_TRUE(releaseOnScreen(bar, bar.get_allocated_width() / 2, bar.get_allocated_height() / 2));
  // Sending puts a new bar in the composer, which may be as soon as the release is taken: the held one is gone.
  EXPECT_TRUE(runLoopUntil([&] { return findWidgetByName(*window_, "chat_speech_overlay") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !heardInPanel().empty(); }, kBound)) << "no transcript sent";
  EXPECT_EQ(heardInPanel(), std::vector<std::string>{"Check the flashing around the north chimney."});
  EXPECT_FALSE(container_.read(speechRecognitionProvider).isListening);
}

TEST_F(HoldToTalkEndToEndTest, ReleasedOverTheCancelZoneNothingIsSentAndTheNextHoldIs) {
  SpeechInputButton& bar = speechBar();
  holdFor(bar, 1);
  // The bottom-left corner of the window the overlay covers.
  ASSERT_TRUE(releaseOnScreen(*window_, 40, window_->get_allocated_height() - 40));
  // Waits for both the bar and the recognition state to stop, so that the second hold does not
  // begin while the first is still ending.
  ASSERT_TRUE(runLoopUntil([&] { return !bar.recording() && !container_.read(speechRecognitionProvider).isListening; },
                           kBound));
  EXPECT_TRUE(bar.inCancelZone());
  // Nothing was sent, so the composer still has the same bar and the reference can be used for
  // another hold.
  holdFor(bar, 1);
  ASSERT_TRUE(releaseOnScreen(bar, bar.get_allocated_width() / 2, bar.get_allocated_height() / 2));
  ASSERT_TRUE(runLoopUntil([&] { return !heardInPanel().empty(); }, kBound)) << "no transcript sent";
  // Had the cancelled hold been sent as well, a second matching label could be in the panel.
  EXPECT_EQ(heardInPanel().size(), 1u) << "only the second hold is sent";
}

// A process of this program that records into this test's data directory until it is killed.
class KilledRecorder {
 public:
  KilledRecorder() {
    // The link names the running test binary, and the filter has it run the recording test alone.
    // If the link cannot be read the program name is empty, the spawn fails and started() is
    // false.
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    std::vector<std::string> argv{self ? self : "", "--gtest_filter=VoiceRecordingChildProcess.*"};
    g_free(self);
    // The pointers lead into argv's strings, so they are taken once argv is complete, and argv
    // must live until the spawn. The closing null marks the end of the list.
    std::vector<char*> args;
    for (auto& argument : argv) args.push_back(argument.data());
    args.push_back(nullptr);
    // A copy of the environment, so the variable reaches the child and not this process.
    // g_environ_setenv takes the array over and may return another, hence the assignment.
    gchar** environment = g_get_environ();
    environment = g_environ_setenv(environment, kChildDataHome, g_getenv("XDG_DATA_HOME"), TRUE);
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the child to this class, whose kill() collects it with
    // waitpid.
    started_ = g_spawn_async(nullptr, args.data(), environment,
                             static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                             nullptr, &pid_, nullptr);
    g_strfreev(environment);
  }
  ~KilledRecorder() { kill(); }
  KilledRecorder(const KilledRecorder&) = delete;
  KilledRecorder& operator=(const KilledRecorder&) = delete;

  [[nodiscard]] bool started() const { return started_; }
  void kill() {
    // Makes a second call harmless: the test kills the child itself and the destructor calls this
    // again. It also keeps a zero from reaching ::kill, where it would mean the whole process
    // group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Once collected, the id may be given to another process, so it is forgotten.
    pid_ = 0;
  }

 private:
  GPid pid_ = 0;
  bool started_ = false;
};

// The captured seconds of the one capture in `dir` (0 while there is none).
double capturedSeconds(const fs::path& dir) {
  // The length is worked out from the file's size, so it can be read while the child is still
  // writing. Past 44 bytes of header, 32000 bytes make a second: 16000 mono samples of two bytes.
  // A file of 256044 bytes gives 8.0.
  if (!fs::exists(dir)) return 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().ends_with(".tmp.wav")) {
      std::error_code error;
      const auto size = fs::file_size(entry.path(), error);
      // A file that has gone meanwhile, or is shorter than its header, counts as nothing captured;
      // without the check the unsigned subtraction would wrap round to a huge length.
      return error || size < 44 ? 0 : static_cast<double>(size - 44) / 32000.0;
    }
  }
  return 0;
}

TEST_F(VoiceRecordingEndToEndTest, ARecordingKilledEightSecondsInIsOfferedOnRestartAndKeptAndSavedOnce) {
  {
    KilledRecorder child;
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(runLoopUntil([&] { return capturedSeconds(recordingsDir()) >= 8; }, kBound))
        << capturedSeconds(recordingsDir()) << " s captured by the child";
    // SIGKILL cannot be handled, so the child gets no chance to close its capture or tidy up. The
    // wait inside kill() means the file has stopped growing when the checks below read it.
    child.kill();
  }
  platform::Preferences preferences = runUntilComplete(platform::Preferences::open());
  // Reads the stored values again, as the draft was written by another process.
  runUntilComplete(preferences.reload());
  ASSERT_TRUE(preferences.containsKey(VoiceRecordingDraft::kKey)) << "the child's draft is there";

  show(kVoiceRecordingLocation, true);
  ASSERT_TRUE(runLoopUntil([&] { return recorder().state().status == VoiceRecordingStatus::paused; }, kBound))
      << toString(recorder().state().status);
  const std::int64_t offered = recorder().state().durationSec;
  // The capture's length, not the draft's last write some seconds before the kill.
  EXPECT_EQ(offered, static_cast<std::int64_t>(capturedSeconds(recordingsDir())));
  EXPECT_GE(offered, 8);
  EXPECT_EQ(textOf("voice_recording_recovery_message"),
            "A " + std::to_string(offered) +
                "s recording was interrupted before it could be saved. Would you like to keep it or discard it?");
  click("voice_recording_recovery_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return findWidgetByName(*window_, "voice_recording_recovery") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return shown("voice_recording_save").get_sensitive(); }, kBound));
  click("voice_recording_save");
  expectToast("Recording saved");
  EXPECT_EQ(signedPuts_, 1);
  const std::vector<Json> added = summarised();
  ASSERT_EQ(added.size(), 1u);
  const Json probe = probedUpload(added.front());
  expectSpeechAudio(probe);
  // Half a second below the 8 s waited for, to leave room for the encoder.
  EXPECT_GE(std::stod(probe["format"]["duration"].get<std::string>()), 7.5) << "the killed capture, whole";
  // The recovered capture is cleared away by the save, so nothing is left to be offered at another
  // start.
  EXPECT_TRUE(filesIn(recordingsDir(), ".tmp.wav").empty());
}

// Without a sound server the real recorder says there is no microphone, in the user's words.
class VoiceRecordingWithoutSoundServerTest : public SignedInWindowTest {
 protected:
  void SetUp() override {
    SignedInWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A socket path inside the sandbox where no server listens. Leaving the variable unset could
    // let the recorder find the desktop's own server.
    g_setenv("PULSE_SERVER", ("unix:" + (sandboxDir() / "no-such-server").string()).c_str(), TRUE);
    plugins_ = std::make_unique<RealRecorderPlugins>();
  }
  void TearDown() override {
    SignedInWindowTest::TearDown();
    plugins_.reset();
    g_unsetenv("PULSE_SERVER");
  }
  std::unique_ptr<RealRecorderPlugins> plugins_;
  ToastWatch toasts_;
};

TEST_F(VoiceRecordingWithoutSoundServerTest, TheScreenSaysNoMicrophoneOrSoundServerIsAvailable) {
  show(kVoiceRecordingLocation, true);
  EXPECT_TRUE(toasts_.saw("No microphone or sound server is available to record from.", kBound));
  click("voice_recording_record_button");
  ASSERT_TRUE(runLoopUntil(
      [&] { return dynamic_cast<Gtk::Label&>(shown("voice_recording_status")).get_text() == "Error"; }, kBound));
  // The text of an internal error must not reach the user in place of the message about the
  // microphone.
  for (const std::string& toast : toastTexts(*window_)) EXPECT_FALSE(toast.starts_with("Bad state")) << toast;
  EXPECT_TRUE(toasts_.saw("No microphone or sound server is available to record from.", kBound));
}

// The recording process of the killed-recording test, started by it; on its own it has nothing to do.
TEST(VoiceRecordingChildProcess, RecordsUntilKilled) {
  const char* dataHome = g_getenv(kChildDataHome);
  if (dataHome == nullptr) GTEST_SKIP() << "runs only as the recording process of the killed-recording test";
  // Comes before the plugins, the preferences and the recordings path are made, so that the
  // capture and the draft land in the parent's data directory.
  g_setenv("XDG_DATA_HOME", dataHome, TRUE);
  RealRecorderPlugins plugins;
  VoiceRecordingServices services{recordingsDirOfThisProcess(), runUntilComplete(platform::Preferences::open())};
  // The child records signed out and without a user id, as it has no backend or session of its
  // own.
  services.userId = [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); };
  services.signedIn = [] { return false; };
  VoiceRecordingNotifier notifier(services);
  // Recovery is finished before the recording starts, so it cannot come upon the new capture.
  runUntilComplete(notifier.recovered(), kBound);
  runUntilComplete(notifier.startRecording(), kBound);
  ASSERT_EQ(notifier.state().status, VoiceRecordingStatus::recording) << notifier.state().errorMessage.value_or("");
  // The condition is never met: the wait is there to keep the main loop running for the recording
  // until the parent's kill. The 300 s bound ends the process if that kill does not come.
  runLoopUntil([] { return false; }, std::chrono::seconds(300));
}

}  // namespace
}  // namespace tessarel::test::voice_recording_end_to_end_test
