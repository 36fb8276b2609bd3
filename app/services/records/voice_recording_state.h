#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/speech/speech_recognition_service.h"
#include "shared/src/services/speech/transcript_segment.h"

namespace tessarel {

// The phases of the one voice recording, in this order.
enum class VoiceRecordingStatus { idle, preparing, recording, paused, saving, transcribing, saved, error };

// The bare member name ("recording"), as the draft and the log lines write it.
[[nodiscard]] std::string voiceRecordingStatusName(VoiceRecordingStatus status);
// "VoiceRecordingStatus.recording".
[[nodiscard]] std::string toString(VoiceRecordingStatus status);
// The status of a bare name; none for a name that is no status.
[[nodiscard]] std::optional<VoiceRecordingStatus> voiceRecordingStatusNamed(const std::string& name);

// What the recording screen and the mini recorder bar show of the one recording. A value: every change makes a new
// one.
struct VoiceRecordingState {
  VoiceRecordingStatus status = VoiceRecordingStatus::idle;
  // Whole seconds recorded so far.
  std::int64_t durationSec = 0;
  // The last failure, shown to the user.
  std::optional<std::string> errorMessage;
  // The backend's file id of the recording the last save delivered.
  std::optional<std::string> assessmentFileUid;
  std::vector<TranscriptSegment> segments;
  ModelStatus modelStatus = ModelStatus::notReady;
  // Recordings waiting in the queue on this device.
  std::int64_t pendingUploadCount = 0;
  // The delivered audio is the uncompressed capture, not the M4A.
  bool savedUncompressed = false;

  // A recording of at least a second that is not being prepared, saved or transcribed, and not saved already.
  [[nodiscard]] bool canSave() const;

  bool operator==(const VoiceRecordingState&) const = default;
};

}  // namespace tessarel
