/*
 * Maps recording statuses to their bare names and back through one table, and decides when a
 * recording may be saved.
 */
#include "app/services/records/voice_recording_state.h"

#include <array>
#include <utility>

namespace tessarel {
namespace {

// A new status needs a row and a larger size; a size above the number of rows would leave null
// names for the lookup by name to compare with.
constexpr std::array<std::pair<VoiceRecordingStatus, const char*>, 8> kVoiceRecordingStatusNames{{
    {VoiceRecordingStatus::idle, "idle"},
    {VoiceRecordingStatus::preparing, "preparing"},
    {VoiceRecordingStatus::recording, "recording"},
    {VoiceRecordingStatus::paused, "paused"},
    {VoiceRecordingStatus::saving, "saving"},
    {VoiceRecordingStatus::transcribing, "transcribing"},
    {VoiceRecordingStatus::saved, "saved"},
    {VoiceRecordingStatus::error, "error"},
}};

}  // namespace

std::string voiceRecordingStatusName(VoiceRecordingStatus status) {
  for (const auto& [member, name] : kVoiceRecordingStatusNames) {
    if (member == status) return name;
  }
  // A status without a row reads as idle, while an unknown name gives none in the other direction.
  return "idle";
}

std::string toString(VoiceRecordingStatus status) { return "VoiceRecordingStatus." + voiceRecordingStatusName(status); }

std::optional<VoiceRecordingStatus> voiceRecordingStatusNamed(const std::string& name) {
  for (const auto& [member, text] : kVoiceRecordingStatusNames) {
    if (name == text) return member;
  }
  return std::nullopt;
}

bool VoiceRecordingState::canSave() const {
  switch (status) {
    case VoiceRecordingStatus::recording:
    case VoiceRecordingStatus::paused:
    case VoiceRecordingStatus::idle:
    case VoiceRecordingStatus::error:
      // Under one second there is nothing to save: 0 gives false, 1 gives true.
      return durationSec >= 1;
    default:
      return false;
  }
}

}  // namespace tessarel
