#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

enum class AudioUploadStatus { idle, picking, uploading, done, error };

struct AudioUploadState {
  friend bool operator==(const AudioUploadState&, const AudioUploadState&) = default;

  AudioUploadStatus status = AudioUploadStatus::idle;
  // Set with error.
  std::optional<std::string> errorMessage;
  // With done, the file the backend made, when its answer named one.
  std::optional<std::string> assessmentFileUid;
};

// Uploads one audio file the user picks as a new record: the file goes to object storage under
// "files/<user id>/records/<uuid>.<extension>", streamed from the disk, then POST "/go-api/records/summarize" asks
// the backend to make and process the record. The notifier only moves through its states (idle, picking,
// uploading, then done or error); the records screen turns them into toasts and calls reset(). One flow at a time.
// Main loop only; when the notifier is disposed the flow under way stops without touching it.
class AudioUploadNotifier : public platform::Notifier<AudioUploadState>,
                            public std::enable_shared_from_this<AudioUploadNotifier> {
 public:
  static constexpr const char* kAudioSummary = "MP3, WAV, FLAC, OGG, M4A, AAC and other audio files";
  // The audio types of the supported uploads, in their order, without dots.
  [[nodiscard]] static const std::vector<std::string>& audioExtensions();

  [[nodiscard]] AudioUploadState build() override { return {}; }

  // The whole flow, from the file selection dialog to the backend's answer; nothing while a flow runs. Completes when
  // it ends; its failures end in the error state, never thrown.
  [[nodiscard]] platform::Future<void> pickAndUpload();
  // Idle, with no message and no file id.
  void reset();

 private:
  [[nodiscard]] static platform::Future<void> running(std::weak_ptr<AudioUploadNotifier> self, platform::Ref ref,
                                                      platform::CancellationToken cancellation);

  platform::CancellationScope scope_;
};

// Disposed, and its state lost, when no view watches it.
extern const platform::NotifierProvider<AudioUploadNotifier> audioUploadProvider;

}  // namespace tessarel
