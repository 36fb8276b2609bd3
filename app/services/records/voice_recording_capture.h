#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessarel {

// The rules of a voice recording's capture files in the recordings directory: "recording_<uuid>.m4a" and the raw
// capture "recording_<uuid>.tmp.wav" beside it. Pure, but for the directory listing of voiceRecordingOrphans.

// The capture of an M4A path: its last extension replaced by ".tmp.wav" (appended when it has none).
[[nodiscard]] std::string voiceRecordingWavPathOf(const std::string& m4aPath);

// The uuid of "recording_<uuid>" followed by ".tmp.wav", ".wav" or ".m4a"; none for any other name.
[[nodiscard]] std::optional<std::string> voiceRecordingUuidFromCaptureName(const std::string& name);

// A capture file that no draft or queue entry holds.
struct VoiceRecordingOrphan {
  std::filesystem::path file;
  std::string uuid;
};

// The capture files directly in `directory` (none when it is missing) that are not `held`: names of
// voiceRecordingUuidFromCaptureName, a WAV skipped when its M4A is there (the M4A is taken instead), in name order.
[[nodiscard]] std::vector<VoiceRecordingOrphan> voiceRecordingOrphans(const std::filesystem::path& directory,
                                                                      const std::vector<std::filesystem::path>& held);

// The encoder's unfinished output of an M4A path, there only while it encodes (or after a kill during that).
[[nodiscard]] std::string voiceRecordingPartPathOf(const std::string& m4aPath);

// The unfinished encoder outputs directly in `directory` ("recording_<uuid>.m4a.part") whose M4A is not `held`.
// They hold nothing the capture beside them lacks; in name order.
[[nodiscard]] std::vector<std::filesystem::path> voiceRecordingUnfinishedOutputs(
    const std::filesystem::path& directory, const std::vector<std::filesystem::path>& held);

// The whole seconds a capture file of `fileSize` bytes holds: 16-bit mono PCM at the capture rate behind a 44-byte
// header. Its length, not the header, counts: after a kill the header says only what the last flush saw.
[[nodiscard]] std::int64_t voiceRecordingCaptureSeconds(std::uintmax_t fileSize);

// The input level of a chunk of 16-bit little-endian samples in dBFS, -60 to 0: silence (an rms under 1) is -60.
// None for a chunk without a whole sample; a trailing odd byte is ignored. One pass, no allocation.
[[nodiscard]] std::optional<double> pcmLevelDb(std::span<const std::uint8_t> chunk);

}  // namespace tessarel
