#include "app/services/records/voice_recording_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/services/platform/app_lifecycle_observer.h"
#include "app/services/platform/ios_recording_now_playing.h"
#include "app/services/records/pending_recording_store.h"
#include "app/services/records/voice_recording_draft.h"
#include "engine/codec/json_method_codec.h"
#include "platform/async/clock.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/native_audio_encoder.h"
#include "platform/channels/plugin_channel.h"
#include "platform/storage/s3_client.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/services/speech/speech_recognition_service.h"
#include "shared/src/services/speech/wav_audio.h"
#include "shared/src/services/speech/wav_file_recorder.h"
#include "shared/src/storage/object_storage.h"
#include "tests/app/services/records/capturing_test_encoder.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using test::runUntilComplete;

// A microphone that hears nothing and never ends its capture.
class MuteRecorder final : public AudioRecorder {
 public:
  platform::Future<bool> hasPermission() override { return platform::Future<bool>::ready(true); }
  platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig) override {
    // The stream is handed out with no chunk added and without being closed, so the notifier sees
    // a running capture that brings no audio. Keeping the controller as a member makes the
    // stream's source outlast this call.
    chunks_ = std::make_unique<platform::StreamController<PcmChunk>>();
    return platform::Future<platform::Stream<PcmChunk>>::ready(chunks_->stream());
  }
  platform::Future<void> stop() override { return platform::Future<void>::ready(); }
  void dispose() override {}

 private:
  std::unique_ptr<platform::StreamController<PcmChunk>> chunks_;
};

// A microphone whose sound server goes between the check and the start.
class GoneServerRecorder final : public AudioRecorder {
 public:
  platform::Future<bool> hasPermission() override { return platform::Future<bool>::ready(true); }
  platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig) override {
    // Fails through the future and not by a throw, after hasPermission() has already said yes, so
    // the error reaches the notifier in the middle of its start.
    return platform::Future<platform::Stream<PcmChunk>>::failed(std::make_exception_ptr(
        platform::PluginChannelError("no_sound_server", "No sound server to record from: Connection refused")));
  }
  platform::Future<void> stop() override { return platform::Future<void>::ready(); }
  void dispose() override {}
};

class VoiceRecordingNotifierTest : public testing::Test {
 protected:
  // The recorder factory, encoder, storage and base URL are process-wide, and they are put in
  // place here, before offline() builds a notifier that uses them. The destructor takes them down
  // again.
  VoiceRecordingNotifierTest() : prefs_(runUntilComplete(platform::Preferences::open())) {
    speakFor(20);
    const fs::path source = source_;
    // Captures a copy of the path and not the fixture, since the factory is held outside it. A new
    // recorder is made at each call, so a take after speakFor() hears the new file.
    installAudioRecorderFactory([source] { return std::make_unique<WavFileRecorder>(source); });
    useEncoder(4096);
    fs::create_directories(dir_);
    objects_.addCredentials(test::storeCredentials());
    objects_.createBucket(Config::bucket());
    Config::overrideRestBaseUrl(backend_.baseUrl());
    ObjectStorage::install(std::make_shared<test::TestObjectStorage>(s3_, Config::bucket()));
    backend_.respond("POST", "/go-api/records/summarize", 201, R"({"assessment_file_uid":"file-1"})");
  }
  ~VoiceRecordingNotifierTest() override {
    // The notifier goes first, while the storage, backend and recorder it may still be using are
    // in place; the global settings are then undone so that the next test does not inherit them.
    notifier_.reset();
    ObjectStorage::install(nullptr);
    Config::overrideRestBaseUrl(std::nullopt);
    installAudioRecorderFactory({});
    platform::NativeAudioEncoderPlatform::install(nullptr);
  }

  // The microphone hears a tone for `seconds`, then its capture ends.
  void speakFor(int seconds) {
    // 16000 samples a second, so the usual 20 seconds are 320000 samples.
    std::vector<float> tone(static_cast<std::size_t>(16000 * seconds));
    // A 440 Hz tone at 0.3 of full scale has an rms of about 0.21, or -13.5 dB, which is why a
    // test can expect a level above -20.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * M_PI * 440 * i / 16000.0);
    std::ofstream(source_, std::ios::binary | std::ios::trunc) << buildWavBytes(tone);
  }

  static void useEncoder(std::size_t m4aSize) {
    platform::NativeAudioEncoderPlatform::install(std::make_unique<test::CapturingTestEncoder>(m4aSize));
  }

  // Signed in, but until online_ the token cannot be had, so a delivery pass leaves the queue as it is.
  VoiceRecordingNotifier& offline(std::shared_ptr<SpeechRecognitionService> speech = nullptr) {
    VoiceRecordingServices services{dir_, prefs_};
    services.speech = std::move(speech);
    services.client = [this] { return platform::Future<std::shared_ptr<HttpClientWrapper>>::ready(client_); };
    services.userId = [] { return platform::Future<std::optional<std::string>>::ready(std::string("user-1")); };
    // Reads the flag when asked, so a test can sign in after the notifier was built.
    services.signedIn = [this] { return signedIn_; };
    services.delivered = [this](const std::optional<std::string>& fileUid) {
      // A delivery without a file id is noted as "none", so it still shows up in the list.
      delivered_.push_back(fileUid.value_or("none"));
    };
    // A second call replaces the notifier, and references returned by an earlier offline() are
    // dead from here on.
    notifier_ = std::make_unique<VoiceRecordingNotifier>(services);
    // Recovery of drafts, leftover captures and unfinished outputs runs at start-up; waiting for
    // it means a test sees its finished result.
    runUntilComplete(notifier_->recovered());
    return *notifier_;
  }

  // A failed ASSERT ends just this helper and not the calling test, so the checks after the call
  // still run.
  void recordForOverASecond(VoiceRecordingNotifier& notifier) {
    runUntilComplete(notifier.startRecording());
    ASSERT_EQ(notifier.state().status, VoiceRecordingStatus::recording) << notifier.state().errorMessage.value_or("");
    // Waits for a full second because canSave() is false below that. Without a virtual clock this
    // is real time, hence the five-second limit.
    ASSERT_TRUE(test::runLoopUntil([&] { return notifier.state().durationSec >= 1; }, std::chrono::seconds(5)));
  }

  std::vector<std::string> namesIn(const fs::path& dir) const {
    std::vector<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // Skips directories, so listing the recordings directory does not report its "pending"
      // folder.
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare whole lists and pick entries by
    // index.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_ = test::sandboxDir() / "com.tessarel.app" / "voice_records";
  fs::path source_ = test::sandboxDir() / "speech.wav";
  platform::Preferences prefs_;
  bool online_ = false;
  bool signedIn_ = true;
  // The file ids the notifier told of, delivery by delivery.
  std::vector<std::string> delivered_;
  std::shared_ptr<HttpClientWrapper> client_ = std::make_shared<HttpClientWrapper>(
      [this] {
        return platform::Future<std::optional<std::string>>::ready(online_ ? std::optional<std::string>("token")
                                                                           : std::nullopt);
      },
      [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); });
  // The order of declaration matters: objects_ and s3_ take backend_ in their initialisers, and
  // s3_ takes credentials_, so those must come first.
  test::FakeBackend backend_;
  test::FakeObjectStore objects_{backend_, test::kStoreRegion};
  test::FakeCredentialsProvider credentials_{test::storeCredentials()};
  platform::S3Client s3_{
      platform::S3ClientConfig{.region = test::kStoreRegion, .endpoint = backend_.baseUrl(), .pathStyle = true},
      credentials_};
  std::unique_ptr<VoiceRecordingNotifier> notifier_;
};

TEST_F(VoiceRecordingNotifierTest, ADraftIsRestoredFromAHundredByteWavAndDroppedBelowOrOutsideTheDirectory) {
  struct Case {
    const char* name;
    std::size_t wavSize;
    std::string m4aPath;
    bool restored;
    bool wavKept;
    // The capture's length, not the draft's last tick (45).
    std::int64_t seconds;
  };
  const std::string inside = (dir_ / "recording_u.m4a").string();
  // The limit for a usable capture is 100 bytes. At 100 the draft is restored with (100 - 44) /
  // 32000 = 0 whole seconds; at 99 both the draft and the capture go. When a path lies outside the
  // directory the draft is dropped, but the file it names is left untouched.
  const Case cases[] = {
      {"100 bytes", 100, inside, true, true, 0},
      {"five seconds", 44 + 5 * 32000, inside, true, true, 5},
      {"99 bytes", 99, inside, false, false, 0},
      {"a path outside", 100, (test::sandboxDir() / "recording_u.m4a").string(), false, true, 0},
  };
  for (const Case& each : cases) {
    const fs::path wav = dir_ / "recording_u.tmp.wav";
    std::ofstream(wav, std::ios::binary) << std::string(each.wavSize, 'w');
    VoiceRecordingDraft draft;
    draft.uuid = "u";
    draft.m4aPath = each.m4aPath;
    draft.wavPath = wav.string();
    draft.durationAtLastTick = 45;
    draft.status = "recording";
    // Stored before offline(), since the draft is read during recovery.
    runUntilComplete(prefs_.setString(VoiceRecordingDraft::kKey, draft.toJsonText()));
    VoiceRecordingNotifier& notifier = offline();
    EXPECT_EQ(notifier.state().status == VoiceRecordingStatus::paused, each.restored) << each.name;
    EXPECT_EQ(notifier.state().durationSec, each.seconds) << each.name;
    EXPECT_EQ(prefs_.containsKey(VoiceRecordingDraft::kKey), each.restored) << each.name;
    EXPECT_EQ(fs::exists(wav), each.wavKept) << each.name;
    // Ends the notifier before its files and draft are removed, so that each case starts from an
    // empty directory.
    notifier_.reset();
    fs::remove(wav);
    runUntilComplete(prefs_.remove(VoiceRecordingDraft::kKey));
  }
}

TEST_F(VoiceRecordingNotifierTest, AVersionOneDraftMigratesAndADraftWhoseWavIsGoneQueuesItsM4a) {
  const fs::path m4a = dir_ / "recording_v.m4a";
  // Just the M4A is written. The capture derived from its name, recording_v.tmp.wav, does not
  // exist, so there is no take to resume and the finished file is queued in its place.
  std::ofstream(m4a, std::ios::binary) << std::string(500, 'a');
  runUntilComplete(prefs_.setString(VoiceRecordingDraft::kV1Key,
                                    R"({"uuid":"v","path":")" + m4a.string() + R"(","durationAtLastTick":9})"));
  VoiceRecordingNotifier& notifier = offline();
  EXPECT_FALSE(prefs_.containsKey(VoiceRecordingDraft::kV1Key));
  EXPECT_FALSE(prefs_.containsKey(VoiceRecordingDraft::kKey));
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::idle);
  // A queue entry is two files named by the uuid: the JSON describing it and the audio.
  EXPECT_EQ(namesIn(dir_ / "pending"), (std::vector<std::string>{"v.json", "v.m4a"}));
}

TEST_F(VoiceRecordingNotifierTest, TheDraftIsWrittenAtStartPauseResumeAndStopAndAtMostEveryFiveSecondsBetween) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  // Time now moves when the test says so and not while a future is awaited, which makes the exact
  // second of each write predictable.
  clock.setAutoAdvance(false);
  VoiceRecordingNotifier& notifier = offline();
  // Gives the stored draft as "status seconds", or "none", so one comparison covers both.
  const auto written = [this] {
    const auto text = prefs_.getString(VoiceRecordingDraft::kKey);
    const auto draft = text ? VoiceRecordingDraft::parse(*text) : std::nullopt;
    return draft ? draft->status + " " + std::to_string(draft->durationAtLastTick) : std::string("none");
  };
  const auto afterSeconds = [&clock](int seconds) {
    // Steps one second at a time and runs the loop after each, so that every tick is handled at
    // its own second and not in one jump.
    for (int i = 0; i < seconds; ++i) {
      clock.advance(std::chrono::seconds(1));
      test::runPendingEvents();
    }
  };
  EXPECT_EQ(written(), "none");
  runUntilComplete(notifier.startRecording());
  EXPECT_EQ(written(), "recording 0");
  afterSeconds(1);
  EXPECT_EQ(written(), "recording 1") << "the first tick's write: none had been counted yet";
  afterSeconds(4);
  EXPECT_EQ(written(), "recording 1") << "under 5 s since";
  afterSeconds(1);
  // The last tick write was at 1, and 6 - 1 reaches the five seconds.
  EXPECT_EQ(written(), "recording 6");
  afterSeconds(2);
  runUntilComplete(notifier.pauseRecording());
  EXPECT_EQ(written(), "paused 8");
  runUntilComplete(notifier.resumeRecording());
  EXPECT_EQ(written(), "recording 8");
  afterSeconds(1);
  EXPECT_EQ(written(), "recording 8") << "a write at resume does not move the throttle's time";
  afterSeconds(2);
  // The throttle still counts from the write at 6, as the ones at pause and resume did not move
  // it: at 9 just 3 seconds have passed, at 11 it is 5.
  EXPECT_EQ(written(), "recording 11");
  runUntilComplete(notifier.stopRecording());
  // Stopping keeps the draft, because the take has not been saved yet.
  EXPECT_EQ(written(), "idle 11");
}

TEST_F(VoiceRecordingNotifierTest, ASaveWithNoUsableAudioFailsAndQueuesNothing) {
  // Neither file is usable: the encoder gives 10 bytes and the silent microphone no samples, so
  // there is no fallback from the M4A to the WAV.
  useEncoder(10);
  installAudioRecorderFactory([] { return std::make_unique<MuteRecorder>(); });
  VoiceRecordingNotifier& notifier = offline();
  // Works without sound because the duration follows the clock and not the chunks received.
  recordForOverASecond(notifier);
  runUntilComplete(notifier.save());
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::error);
  // rfind at position 0 tests for a prefix; the path that follows differs from run to run.
  EXPECT_EQ(notifier.state().errorMessage.value_or("").rfind("Recording could not be finalized: no audio at ", 0), 0u)
      << notifier.state().errorMessage.value_or("");
  EXPECT_EQ(notifier.state().pendingUploadCount, 0);
  EXPECT_EQ(namesIn(dir_ / "pending"), std::vector<std::string>{});
}

TEST_F(VoiceRecordingNotifierTest, AnOfflineSaveQueuesTheM4aOnceAndDiscardRemovesTheQueuedCopy) {
  VoiceRecordingNotifier& notifier = offline();
  EXPECT_FALSE(notifier.state().canSave());
  recordForOverASecond(notifier);
  EXPECT_GT(notifier.amplitudeDb(), -20.0) << "the tone's level";
  runUntilComplete(notifier.pauseRecording());
  const auto draft = VoiceRecordingDraft::parse(*prefs_.getString(VoiceRecordingDraft::kKey));
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->status, "paused");
  EXPECT_GE(draft->durationAtLastTick, 1);

  runUntilComplete(notifier.save());
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::error);
  EXPECT_EQ(notifier.state().errorMessage,
            "Upload did not complete. The recording is saved on this device and will upload automatically.");
  EXPECT_EQ(notifier.state().pendingUploadCount, 1);
  // Once the take is queued, the queue holds it. A draft left behind would bring the same take
  // back at the next start.
  EXPECT_FALSE(prefs_.containsKey(VoiceRecordingDraft::kKey));
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{}) << "no capture is left for orphan rescue to queue again";

  runUntilComplete(notifier.save());  // again: retries the queued copy
  EXPECT_EQ(notifier.state().pendingUploadCount, 1);
  runUntilComplete(notifier.discard());
  EXPECT_EQ(notifier.state().pendingUploadCount, 0);
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::idle);
  EXPECT_EQ(namesIn(dir_ / "pending"), std::vector<std::string>{});
}

TEST_F(VoiceRecordingNotifierTest, SavingAgainOnceOnlineDeliversTheQueuedRecordingOnceAndReadsSaved) {
  VoiceRecordingNotifier& notifier = offline();
  recordForOverASecond(notifier);
  runUntilComplete(notifier.save());
  ASSERT_EQ(notifier.state().pendingUploadCount, 1);
  // From here a token can be had, so the second save() sends the copy queued by the first and does
  // not queue another.
  online_ = true;
  runUntilComplete(notifier.save());
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::saved) << notifier.state().errorMessage.value_or("");
  EXPECT_EQ(notifier.state().assessmentFileUid, "file-1");
  EXPECT_EQ(notifier.state().pendingUploadCount, 0);
  EXPECT_FALSE(notifier.state().canSave());
  std::size_t summarised = 0;
  for (const auto& request : backend_.requests()) summarised += request.path == "/go-api/records/summarize" ? 1 : 0;
  // Counted over both saves: the offline one must not have reached the service, and the retry must
  // send it once.
  EXPECT_EQ(summarised, 1u);
  EXPECT_EQ(namesIn(dir_ / "pending"), std::vector<std::string>{});
}

TEST_F(VoiceRecordingNotifierTest, AWaitingTakeDeliveredByALaterPassReadsSaved) {
  VoiceRecordingNotifier& notifier = offline();
  recordForOverASecond(notifier);
  runUntilComplete(notifier.save());
  ASSERT_EQ(notifier.state().status, VoiceRecordingStatus::error);
  ASSERT_EQ(notifier.state().pendingUploadCount, 1);
  online_ = true;
  runUntilComplete(notifier.drainPendingUploads());
  // The state can follow the end of the pass in a later loop turn, so the count is waited for
  // before the rest is checked.
  ASSERT_TRUE(test::runLoopUntil([&] { return notifier.state().pendingUploadCount == 0; }));
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::saved);
  EXPECT_EQ(notifier.state().errorMessage, std::nullopt);
  EXPECT_EQ(notifier.state().assessmentFileUid, "file-1");
  EXPECT_FALSE(notifier.state().canSave()) << "nothing is left to retry";
  EXPECT_EQ(delivered_, std::vector<std::string>{"file-1"}) << "whatever shows the records is told";
}

TEST_F(VoiceRecordingNotifierTest, ACaptureThatEndsOnItsOwnPausesTheTakeWithANoticeAndKeepsWhatWasCaptured) {
  // Replaces the constructor's 20-second tone before a recorder opens the file, so that the
  // capture runs out during the take.
  speakFor(3);
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  clock.setAutoAdvance(false);
  VoiceRecordingNotifier& notifier = offline();
  runUntilComplete(notifier.startRecording());
  ASSERT_EQ(notifier.state().status, VoiceRecordingStatus::recording);
  // 60 steps of 100 ms are 6 seconds, twice the length of the tone. A timer that kept running
  // after the capture ended would show as more than 3 in durationSec.
  for (int i = 0; i < 60; ++i) {
    clock.advance(std::chrono::milliseconds(100));
    test::runPendingEvents();
  }
  ASSERT_TRUE(test::runLoopUntil([&] { return notifier.state().status == VoiceRecordingStatus::paused; }))
      << toString(notifier.state().status);
  EXPECT_EQ(notifier.state().errorMessage,
            "The microphone stopped. The recording is paused and what was captured is kept.");
  EXPECT_EQ(notifier.state().durationSec, 3) << "the timer stopped with the capture";
  // The take's capture is the one regular file in the directory: a 44-byte header and 96000 bytes
  // of samples.
  EXPECT_EQ(fs::file_size(dir_ / namesIn(dir_).front()), 44u + 3 * 32000) << "every chunk heard is in the capture";
  EXPECT_TRUE(notifier.state().canSave());
  const auto draft = VoiceRecordingDraft::parse(*prefs_.getString(VoiceRecordingDraft::kKey));
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->status, "paused");
}

TEST_F(VoiceRecordingNotifierTest, ASaveWithoutASignedInUserStopsTheMicrophoneAndKeepsTheTakeForALaterSave) {
  signedIn_ = false;
  {
    // The virtual clock applies inside this block; the save after it runs on the ordinary clock,
    // which lets the upload's waiting and timers proceed by themselves.
    platform::VirtualClock clock;
    platform::ScopedClock scoped(clock);
    clock.setAutoAdvance(false);
    VoiceRecordingNotifier& notifier = offline();
    const auto afterSeconds = [&clock](int seconds) {
      // Ten steps of 100 ms a second, so that audio chunks and ticks arrive interleaved.
      for (int i = 0; i < seconds * 10; ++i) {
        clock.advance(std::chrono::milliseconds(100));
        test::runPendingEvents();
      }
    };
    runUntilComplete(notifier.startRecording());
    afterSeconds(2);
    // The save is refused, yet it still ends the capture: the take is paused and not lost.
    runUntilComplete(notifier.save());
    EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::paused);
    EXPECT_EQ(notifier.state().errorMessage, "User not authenticated");
    const std::int64_t seconds = notifier.state().durationSec;
    const fs::path capture = dir_ / namesIn(dir_).front();
    const auto captured = fs::file_size(capture);
    // Advancing three more seconds is what gives a microphone or timer left running the chance to
    // show in the two checks below.
    afterSeconds(3);
    EXPECT_EQ(notifier.state().durationSec, seconds) << "nothing is counted once the microphone stopped";
    EXPECT_EQ(fs::file_size(capture), captured);
    EXPECT_EQ(namesIn(dir_ / "pending"), std::vector<std::string>{});
  }
  signedIn_ = true;
  online_ = true;
  // The same notifier is used through notifier_, as the reference above ended with its block. It
  // still holds the paused take.
  runUntilComplete(notifier_->save());
  EXPECT_EQ(notifier_->state().status, VoiceRecordingStatus::saved) << notifier_->state().errorMessage.value_or("");
  EXPECT_FALSE(notifier_->state().savedUncompressed) << "the take is encoded as any other";
}

TEST_F(VoiceRecordingNotifierTest, WithoutAMicrophoneTheRecorderSaysNoneIsAvailable) {
  // An empty factory means there is no recorder to be had. warmUp() already reports this, before
  // the user tries to record.
  installAudioRecorderFactory({});
  VoiceRecordingNotifier& notifier = offline();
  runUntilComplete(notifier.warmUp());
  EXPECT_EQ(notifier.state().errorMessage, "No microphone or sound server is available to record from.");
  runUntilComplete(notifier.startRecording());
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::error);
  EXPECT_EQ(notifier.state().errorMessage, "No microphone or sound server is available to record from.");

  // Here a recorder exists and permission is given, but starting it fails with no_sound_server.
  // The user reads the same sentence as when there is none.
  installAudioRecorderFactory([] { return std::make_unique<GoneServerRecorder>(); });
  VoiceRecordingNotifier& again = offline();
  runUntilComplete(again.startRecording());
  EXPECT_EQ(again.state().status, VoiceRecordingStatus::error);
  EXPECT_EQ(again.state().errorMessage, "No microphone or sound server is available to record from.")
      << "not the channel's code";
}

TEST_F(VoiceRecordingNotifierTest, AnEncodeKilledMidwayLeavesNoUnfinishedOutputAtTheNextStart) {
  const fs::path wav = dir_ / "recording_k.tmp.wav";
  // Two seconds of samples, while the draft's last tick says 1: the restored duration is taken
  // from the file.
  std::ofstream(wav, std::ios::binary) << std::string(44 + 2 * 32000, 'w');
  std::ofstream(dir_ / "recording_k.m4a.part", std::ios::binary) << std::string(900, 'p');
  // No draft and no capture belong to this part, which shows that the sweep goes by file name and
  // not by the draft.
  std::ofstream(dir_ / "recording_old.m4a.part", std::ios::binary) << std::string(900, 'p');
  VoiceRecordingDraft draft;
  draft.uuid = "k";
  draft.m4aPath = (dir_ / "recording_k.m4a").string();
  draft.wavPath = wav.string();
  draft.durationAtLastTick = 1;
  // A draft that stopped in the middle of saving comes back as paused, so the take can be saved
  // again.
  draft.status = "saving";
  runUntilComplete(prefs_.setString(VoiceRecordingDraft::kKey, draft.toJsonText()));
  VoiceRecordingNotifier& notifier = offline();
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::paused);
  EXPECT_EQ(notifier.state().durationSec, 2);
  // Both parts are gone, while the capture stays because the restored take needs it.
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"recording_k.tmp.wav"});
  runUntilComplete(notifier.discard());
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{});
}

TEST_F(VoiceRecordingNotifierTest, AQueuedRecordingWhoseAudioVanishedSaysNoAudioWasFoundAndSendsNothing) {
  VoiceRecordingNotifier& notifier = offline();
  recordForOverASecond(notifier);
  runUntilComplete(notifier.save());
  ASSERT_EQ(notifier.state().pendingUploadCount, 1);
  for (const std::string& name : namesIn(dir_ / "pending")) {
    // Removes the audio and leaves the JSON, so the queue still lists a recording that has nothing
    // to send.
    if (fs::path(name).extension() == ".m4a") fs::remove(dir_ / "pending" / name);
  }
  online_ = true;
  runUntilComplete(notifier.save());
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::error);
  EXPECT_EQ(notifier.state().errorMessage, "No audio file found — recording may have failed")
      << "not \"Saved\" with another recording's id";
  // The entry is given up and not kept for later passes, since its audio cannot come back.
  EXPECT_EQ(notifier.state().pendingUploadCount, 0);
  for (const auto& request : backend_.requests()) EXPECT_NE(request.path, "/go-api/records/summarize");
}

TEST_F(VoiceRecordingNotifierTest, ANearEmptyM4aDeliversTheWavUncompressed) {
  // 99 bytes are too few for a usable M4A, so the capture is queued in its place.
  useEncoder(99);
  VoiceRecordingNotifier& notifier = offline();
  recordForOverASecond(notifier);
  runUntilComplete(notifier.save());
  EXPECT_TRUE(notifier.state().savedUncompressed);
  const auto queued = namesIn(dir_ / "pending");
  ASSERT_EQ(queued.size(), 2u);
  // ".json" sorts before ".wav" under the same uuid, so index 1 is the audio.
  EXPECT_EQ(fs::path(queued[1]).extension(), ".wav");
}

TEST_F(VoiceRecordingNotifierTest, OrphanCapturesAreQueuedAtANewStartAndClearQueuesAStoppedTake) {
  // X has both files and is queued as its M4A, Y has just the capture and is queued as a WAV, and
  // the notes are not a recording's name.
  std::ofstream(dir_ / "recording_X.tmp.wav", std::ios::binary) << std::string(400, 'w');
  std::ofstream(dir_ / "recording_X.m4a", std::ios::binary) << std::string(400, 'a');
  std::ofstream(dir_ / "recording_Y.tmp.wav", std::ios::binary) << std::string(400, 'w');
  std::ofstream(dir_ / "notes.m4a", std::ios::binary) << std::string(400, 'n');
  VoiceRecordingNotifier& notifier = offline();
  recordForOverASecond(notifier);
  runUntilComplete(notifier.stopRecording());
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::idle);
  EXPECT_TRUE(notifier.state().canSave());
  const auto pendingBefore = namesIn(dir_ / "pending");
  // The stopped take is not among them: it stays with the notifier, idle but still savable, until
  // it is saved, discarded or cleared.
  EXPECT_EQ(pendingBefore, (std::vector<std::string>{"X.json", "X.m4a", "Y.json", "Y.wav"}));
  EXPECT_FALSE(fs::exists(dir_ / "recording_X.tmp.wav")) << "the rescued M4A's capture goes with it";
  notifier.clear();
  EXPECT_EQ(notifier.state().durationSec, 0);
  // clear() resets the state at once and queues the held take afterwards, so the files are waited
  // for: four from the orphans and two more for this take.
  ASSERT_TRUE(test::runLoopUntil([&] { return namesIn(dir_ / "pending").size() == 6; }));
  EXPECT_TRUE(fs::exists(dir_ / "notes.m4a"));
}

TEST_F(VoiceRecordingNotifierTest, ASaveDuringARunningPassAwaitsThatPassThenDeliversItsOwnRecording) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  // By hand: the hung summarise would time out at 60 s on this clock, and the old wait gave up after 10 s.
  clock.setAutoAdvance(false);
  // An earlier recording whose summarise hangs until released.
  const fs::path earlier = dir_ / "pending";
  fs::create_directories(earlier);
  PendingRecordingStore store(earlier);
  std::ofstream(test::sandboxDir() / "recording_e.m4a", std::ios::binary) << std::string(500, 'e');
  // Queued before the notifier exists, so its first delivery pass finds this entry and becomes the
  // running pass.
  ASSERT_TRUE(runUntilComplete(store.enqueue(test::sandboxDir() / "recording_e.m4a", "e", 3, {}, 1)));
  test::FakeHold held;
  // The handler tells the two recordings apart by the audio name in the request body and holds
  // back the answer for e. The hold is captured by copy, and the copies share one state, so
  // release() in the test frees the waiting answer.
  backend_.on("POST", "/go-api/records/summarize", [held](const test::FakeRequest& request) {
    const bool first = request.body.find("/e.m4a") != std::string::npos;
    test::FakeResponse response{
        .status = 201, .body = first ? R"({"assessment_file_uid":"file-e"})" : R"({"assessment_file_uid":"file-own"})"};
    if (first) response.hold = held;
    return response;
  });
  online_ = true;
  VoiceRecordingNotifier& notifier = offline();
  // Makes sure the first pass is stuck in its request before the take begins; otherwise save()
  // might find no pass to wait for.
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }, std::chrono::seconds(30)));
  runUntilComplete(notifier.startRecording());
  // 1.5 seconds pass the first tick, which makes the take long enough to save.
  clock.advance(std::chrono::milliseconds(1500));
  ASSERT_GE(notifier.state().durationSec, 1);
  platform::Future<void> saving = notifier.save();
  ASSERT_TRUE(test::runLoopUntil([&] { return notifier.state().status == VoiceRecordingStatus::saving; }));
  // 40 seconds lie between the two limits named above: past the 10 and short of the 60.
  clock.advance(std::chrono::seconds(40));
  test::runPendingEvents();
  EXPECT_FALSE(saving.isReady()) << "the save waits for the running pass, not for a time";
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::saving);
  held.release();
  runUntilComplete(saving, std::chrono::seconds(30));
  // One save() covers both steps: after the earlier pass ends, the new recording is delivered
  // before the future completes.
  EXPECT_EQ(notifier.state().status, VoiceRecordingStatus::saved) << notifier.state().errorMessage.value_or("");
  EXPECT_EQ(notifier.state().assessmentFileUid, "file-own") << "its own recording's id, not the earlier one's";
  EXPECT_EQ(notifier.state().pendingUploadCount, 0);
  EXPECT_EQ(namesIn(dir_ / "pending"), std::vector<std::string>{});
}

// Sends on the channels the application answers, as a plugin would.
class NotifierTestTransport final : public platform::ChannelTransport {
 public:
  // Answers each message at once with an empty reply, so code waiting for the platform does not
  // hang.
  void send(const std::string&, Bytes, Reply reply) override { reply({}); }
  void setHandler(const std::string& channel, Handler handler) override { handlers_[channel] = std::move(handler); }
  void call(const std::string& channel, const std::string& method) {
    // A channel without a handler, or with an empty one, is passed over without an error.
    if (auto handler = handlers_.find(channel); handler != handlers_.end() && handler->second) {
      handler->second(engine::JsonMethodCodec::encodeCall(engine::MethodCall{method, nullptr}), [](Bytes) {});
    }
  }

 private:
  std::map<std::string, Handler> handlers_;
};

TEST_F(VoiceRecordingNotifierTest, PlatformCommandsAndTheSpeechSessionFollowTheRecording) {
  NotifierTestTransport transport;
  // Installed before the notifier is built, so that the notifier's handlers are registered with
  // this transport.
  IosRecordingNowPlaying::installChannelTransport(&transport);
  const fs::path source = source_;
  auto speech = std::make_shared<SpeechRecognitionService>(
      [source] { return std::make_unique<WavFileRecorder>(source); }, nullptr);
  online_ = true;
  VoiceRecordingNotifier& notifier = offline(speech);
  EXPECT_TRUE(speech->configured()) << "the notifier gives the service its token and user";
  recordForOverASecond(notifier);
  // Goes the way a command from the lock screen would: encoded as a method call and given to the
  // handler. The status changes in a later turn, hence the wait.
  transport.call(IosRecordingNowPlaying::kChannel, "onRemotePause");
  EXPECT_TRUE(test::runLoopUntil([&] { return notifier.state().status == VoiceRecordingStatus::paused; }));
  transport.call(IosRecordingNowPlaying::kChannel, "onRemoteResume");
  EXPECT_TRUE(test::runLoopUntil([&] { return notifier.state().status == VoiceRecordingStatus::recording; }));

  std::vector<VoiceRecordingStatus> seen;
  // The subscription must be kept, and it writes into seen, which is declared first and therefore
  // outlives it.
  platform::Subscription watching =
      notifier.states().listen([&seen](const VoiceRecordingState& state) { seen.push_back(state.status); });
  transport.call(IosRecordingNowPlaying::kChannel, "onRemoteStop");
  // The stream tells of changes in later turns.
  EXPECT_TRUE(test::runLoopUntil([&] { return !seen.empty() && seen.back() == VoiceRecordingStatus::idle; }));
  // A stop passes through transcribing on its way to idle. Reading the state at the end would miss
  // that, so the stream is recorded.
  EXPECT_NE(std::find(seen.begin(), seen.end(), VoiceRecordingStatus::transcribing), seen.end());
  EXPECT_TRUE(notifier.state().canSave());

  // Back in the foreground with a stopped take held, a delivery pass runs.
  std::ofstream(test::sandboxDir() / "recording_q.m4a", std::ios::binary) << std::string(400, 'q');
  PendingRecordingStore store(dir_ / "pending");
  // Put into the folder through a separate store, so the notifier is not told of it. Just the pass
  // started by the lifecycle event can send it.
  ASSERT_TRUE(runUntilComplete(store.enqueue(test::sandboxDir() / "recording_q.m4a", "q", 1, {}, 1)));
  AppLifecycleObservers::notify(AppLifecycleState::resumed);
  EXPECT_TRUE(test::runLoopUntil([this] {
    for (const auto& request : backend_.requests())
      if (request.path == "/go-api/records/summarize") return true;
    return false;
  }));
  notifier_.reset();
  AppLifecycleObservers::notify(AppLifecycleState::resumed);  // a disposed notifier is no observer
  // The transport is local to this test, so the global pointer to it is cleared before it goes out
  // of scope.
  IosRecordingNowPlaying::installChannelTransport(nullptr);
}

}  // namespace
}  // namespace tessarel
