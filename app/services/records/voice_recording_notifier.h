#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/platform/app_lifecycle_state.h"
#include "app/services/records/pending_recording_uploader.h"
#include "app/services/records/voice_recording_state.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/prefs/preferences.h"

namespace tessarel {

class SpeechRecognitionService;

// What the voice recorder works with; tests give their own.
struct VoiceRecordingServices {
  // "voice_records" in the application's data directory; its "pending" directory holds the upload queue.
  std::filesystem::path recordingsDirectory;
  platform::Preferences preferences;
  // The signed-in user's client and id; the client fails and the id is none when nobody is signed in.
  HttpClientSource client;
  PendingRecordingUploader::TextProvider userId;
  // Whether a user is signed in now.
  std::function<bool()> signedIn;
  // Object storage's file upload by default.
  PendingRecordingUploader::UploadFile upload;
  // Keeps the machine awake while true; failures are the caller's to swallow.
  std::function<void(bool)> keepAwake;
  // The process's speech service, which hears the PCM as well; none leaves the transcript to the backend.
  std::shared_ptr<SpeechRecognitionService> speech;
  // Told of each recording a delivery pass delivered (a save's, or one waiting on the device), with the backend's
  // file id when it answered one.
  std::function<void(const std::optional<std::string>&)> delivered;
};

// The one voice recording of the process: captures microphone PCM (the installed AudioRecorder), feeds it to the
// native encoder (NativeAudioEncoder), counts the seconds, keeps a crash-safe draft in the preferences, and on save
// hands the audio to the on-device queue and runs a delivery pass. A recording that cannot be delivered stays queued
// and uploads later; one interrupted by a crash is restored at the next creation as paused. It observes the
// application's lifecycle and answers the platform's recording hooks from creation to disposal. Main loop only.
// Every operation turns its failures into state and a log line; what runs when the notifier goes ends without
// touching it.
class VoiceRecordingNotifier {
 public:
  explicit VoiceRecordingNotifier(VoiceRecordingServices services);
  ~VoiceRecordingNotifier();
  VoiceRecordingNotifier(const VoiceRecordingNotifier&) = delete;
  VoiceRecordingNotifier& operator=(const VoiceRecordingNotifier&) = delete;

  [[nodiscard]] const VoiceRecordingState& state() const;
  // Every change of state() (changes only: read state() for the current one).
  [[nodiscard]] platform::Stream<VoiceRecordingState> states() const;
  // The input level in dBFS, -60 to 0.
  [[nodiscard]] double amplitudeDb() const;

  // Completes when the draft left by an earlier process has been looked at (restored or removed).
  [[nodiscard]] platform::Future<void> recovered() const;

  [[nodiscard]] platform::Future<void> startRecording();
  [[nodiscard]] platform::Future<void> resumeRecording();
  [[nodiscard]] platform::Future<void> pauseRecording();
  [[nodiscard]] platform::Future<void> stopRecording();
  [[nodiscard]] platform::Future<void> save();
  // Fails only when the queue's directory cannot be listed.
  [[nodiscard]] platform::Future<void> discard();
  // Back to idle at once; a held recording goes to the queue in the background.
  void clear();
  [[nodiscard]] platform::Future<void> warmUp();
  [[nodiscard]] platform::Future<void> drainPendingUploads();
  // Logs the state; back in the foreground it runs a delivery pass unless a recording is running or paused.
  void didChangeAppLifecycleState(AppLifecycleState state);
  void dispose();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tessarel
