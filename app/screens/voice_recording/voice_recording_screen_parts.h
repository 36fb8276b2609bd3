#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/services/records/voice_recording_state.h"

namespace tessarel {

// The colour role of a text of the recorder.
enum class RecorderTone { muted, error, primary };

// The status line under the timer.
struct RecorderStatusLine {
  std::string text;
  RecorderTone tone = RecorderTone::muted;
  // The blinking dot in front, only while recording.
  bool dot = false;

  bool operator==(const RecorderStatusLine&) const = default;
};
[[nodiscard]] RecorderStatusLine recorderStatusLineFor(VoiceRecordingStatus status);

// The save button, built from (status, canSave, retry) alone.
struct RecorderSaveLook {
  enum class Kind { save, saving, retry, saved };
  Kind kind = Kind::save;
  std::string label;  // "Save Recording", "Saving...", "Retry save", "Saved — processing in background"
  std::string icon;   // a themed icon name; none beside the spinner
  bool enabled = false;

  bool operator==(const RecorderSaveLook&) const = default;
};
[[nodiscard]] RecorderSaveLook recorderSaveLookFor(const VoiceRecordingState& state);

// What the record button does when tapped.
enum class RecordButtonAction { none, start, pause, resume };
struct RecordButtonLook {
  RecordButtonAction action = RecordButtonAction::none;
  RecorderTone tone = RecorderTone::primary;
  // A themed icon; none with the progress ring.
  std::string icon;
  bool busy = false;

  bool operator==(const RecordButtonLook&) const = default;
};
[[nodiscard]] RecordButtonLook recordButtonLookFor(VoiceRecordingStatus status);

// "1 recording waiting to upload — saved on this device", "3 recordings waiting to upload — saved on this device".
[[nodiscard]] std::string pendingUploadsText(std::int64_t count);

// The dialogs' durations: "45s" under a minute, then "1m 05s", "72m 00s".
[[nodiscard]] std::string formatRecordingDuration(std::int64_t seconds);

// One run of consecutive segments of one speaker.
struct SpeakerGroup {
  std::string speaker;
  std::string finalText;
  std::string partialText;

  bool operator==(const SpeakerGroup&) const = default;
};
[[nodiscard]] std::vector<SpeakerGroup> groupedSegments(const std::vector<TranscriptSegment>& segments);

// The level that the ambient area draws: while recording the smoothed input level, while paused 0.12, otherwise
// the breathing value's 0.04 to 0.10. `smoothed` is updated (reset to 0 outside recording).
[[nodiscard]] double ambientLevel(VoiceRecordingStatus status, double amplitudeDb, double breath, double& smoothed);

}  // namespace tessarel
