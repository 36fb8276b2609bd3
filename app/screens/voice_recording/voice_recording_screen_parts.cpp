/*
 * Maps the recorder's state to what the screen shows: the status line, both buttons, the upload
 * notice, durations, transcript groups and the ambient level. The functions touch no widgets and
 * store nothing between calls, so equal inputs give equal results. The one running value, the
 * smoothed level, belongs to the caller, who passes the same variable to ambientLevel each time.
 */
#include "app/screens/voice_recording/voice_recording_screen_parts.h"

#include <algorithm>
#include <cstdio>

namespace tessarel {

RecorderStatusLine recorderStatusLineFor(VoiceRecordingStatus status) {
  switch (status) {
    case VoiceRecordingStatus::idle:
      return {"Tap to record", RecorderTone::muted, false};
    case VoiceRecordingStatus::preparing:
      return {"Preparing…", RecorderTone::muted, false};
    case VoiceRecordingStatus::recording:
      return {"Recording", RecorderTone::error, true};
    case VoiceRecordingStatus::paused:
      return {"Paused — tap to continue", RecorderTone::muted, false};
    case VoiceRecordingStatus::saving:
      return {"Saving…", RecorderTone::muted, false};
    case VoiceRecordingStatus::transcribing:
      return {"Finalizing transcription…", RecorderTone::muted, false};
    case VoiceRecordingStatus::saved:
      return {"Saved", RecorderTone::primary, false};
    case VoiceRecordingStatus::error:
      return {"Error", RecorderTone::error, false};
  }
  // Reached only by a status that no case names; the line is then empty, muted and without a dot.
  return {};
}

RecorderSaveLook recorderSaveLookFor(const VoiceRecordingState& state) {
  RecorderSaveLook look;
  // The saved branch below overrides this, so a saved take keeps the button disabled whatever
  // canSave() says.
  look.enabled = state.canSave() && state.status != VoiceRecordingStatus::saving;
  if (state.status == VoiceRecordingStatus::saved) {
    look.kind = RecorderSaveLook::Kind::saved;
    look.label = "Saved — processing in background";
    look.icon = "emblem-ok-symbolic";
    look.enabled = false;
  } else if (state.status == VoiceRecordingStatus::saving) {
    look.kind = RecorderSaveLook::Kind::saving;
    look.label = "Saving...";
  } else if (state.status == VoiceRecordingStatus::error && state.durationSec > 0) {
    // An error with durationSec 0 has nothing to retry and falls to the plain save look; one with
    // 12 lands here.
    look.kind = RecorderSaveLook::Kind::retry;
    look.label = "Retry save";
    look.icon = "view-refresh-symbolic";
  } else {
    look.kind = RecorderSaveLook::Kind::save;
    look.label = "Save Recording";
    look.icon = "document-save-symbolic";
  }
  return look;
}

RecordButtonLook recordButtonLookFor(VoiceRecordingStatus status) {
  switch (status) {
    case VoiceRecordingStatus::preparing:
    case VoiceRecordingStatus::saving:
    case VoiceRecordingStatus::transcribing:
      return {RecordButtonAction::none, RecorderTone::muted, "", true};
    case VoiceRecordingStatus::recording:
      return {RecordButtonAction::pause, RecorderTone::error, "media-playback-pause-symbolic", false};
    case VoiceRecordingStatus::paused:
      return {RecordButtonAction::resume, RecorderTone::primary, "media-playback-start-symbolic", false};
    case VoiceRecordingStatus::idle:
    case VoiceRecordingStatus::saved:
    case VoiceRecordingStatus::error:
      return {RecordButtonAction::start, RecorderTone::primary, "audio-input-microphone-symbolic", false};
  }
  return {};
}

std::string pendingUploadsText(std::int64_t count) {
  const std::string counted =
      count == 1 ? "1 recording waiting to upload" : std::to_string(count) + " recordings waiting to upload";
  return counted + " — saved on this device";
}

std::string formatRecordingDuration(std::int64_t seconds) {
  // A negative count gives "0s". Minutes never roll over into hours, so 3725 gives "62m 05s".
  if (seconds < 0) seconds = 0;
  if (seconds < 60) return std::to_string(seconds) + "s";
  char text[32];
  std::snprintf(text, sizeof text, "%lldm %02llds", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::vector<SpeakerGroup> groupedSegments(const std::vector<TranscriptSegment>& segments) {
  std::vector<SpeakerGroup> groups;
  for (const TranscriptSegment& segment : segments) {
    // A speaker who returns after someone else gets a new group: A, A, B, A makes three. The
    // reference below is taken after the push, which may move the vector's elements.
    if (groups.empty() || groups.back().speaker != segment.speaker) groups.push_back({segment.speaker, "", ""});
    SpeakerGroup& last = groups.back();
    if (segment.isPartial) {
      // A newer partial replaces the one before it, while final texts add up, joined by single
      // spaces.
      last.partialText = segment.text;
    } else {
      if (!last.finalText.empty()) last.finalText += " ";
      last.finalText += segment.text;
    }
  }
  return groups;
}

double ambientLevel(VoiceRecordingStatus status, double amplitudeDb, double breath, double& smoothed) {
  if (status == VoiceRecordingStatus::recording) {
    // Maps -45 dB and below to 0 and 0 dB and above to 1. At a steady -22.5 dB the target is 0.5,
    // so from 0 the smoothed level goes 0.15, then 0.255.
    const double normalized = std::clamp((amplitudeDb + 45) / 45, 0.0, 1.0);
    smoothed = smoothed * 0.7 + normalized * 0.3;
    return smoothed;
  }
  // Without the reset, the next recording would start from the level at which the last one
  // stopped.
  smoothed = 0;
  if (status == VoiceRecordingStatus::paused) return 0.12;
  return 0.04 + 0.06 * breath;
}

}  // namespace tessarel
