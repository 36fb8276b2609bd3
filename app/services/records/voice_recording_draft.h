#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The crash-safe note of the recording in progress, kept as JSON text in the preferences, from which the next start
// restores an interrupted recording as paused.
struct VoiceRecordingDraft {
  static constexpr const char* kKey = "voice_recording_draft_v2";
  // The older form, with "path" (the M4A) for m4aPath and wavPath; only read, to migrate it.
  static constexpr const char* kV1Key = "voice_recording_draft_v1";

  std::string uuid;
  std::string m4aPath;
  std::string wavPath;
  // When the draft was written (not when the recording began), whole seconds since the epoch.
  std::int64_t startEpoch = 0;
  std::int64_t durationAtLastTick = 0;
  // The bare status name at the write.
  std::string status;
  // The segments' map forms, partial ones included.
  Json segments = Json::array();

  // The seven keys in this order.
  [[nodiscard]] std::string toJsonText() const;

  // A stored draft: none when uuid, m4aPath or wavPath is missing or no text (an incomplete draft); the two numbers
  // are truncated, 0 when absent. Text that is no JSON object throws FormatError.
  [[nodiscard]] static std::optional<VoiceRecordingDraft> parse(std::string_view text);

  // Whether both paths name files directly inside `directory`: a draft's paths drive deletes, so any other is
  // corrupt.
  [[nodiscard]] bool pathsInside(const std::filesystem::path& directory) const;
};

// The stored form of a version 1 draft; none when it has no text "path". Throws FormatError for text that is no
// JSON object.
[[nodiscard]] std::optional<std::string> migrateVoiceRecordingDraftV1(std::string_view v1Text);

}  // namespace tessarel
