/*
 * Ties capture files to their recordings by name alone, and works out length and loudness from raw
 * PCM sizes and samples. voiceRecordingUuidFromCaptureName is the gate of both directory scans, so
 * files with other names are never reported. The scans leave out what the caller says is held and
 * only list; acting on the result is up to the caller.
 */
#include "app/services/records/voice_recording_capture.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "shared/src/services/speech/audio_recorder.h"

namespace tessarel {
namespace {

constexpr std::string_view kCapturePrefix = "recording_";

bool captureEndsWith(const std::string& name, std::string_view suffix) {
  // The size test comes first, since the unsigned subtraction would wrap for a name shorter than
  // the suffix.
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string voiceRecordingWavPathOf(const std::string& m4aPath) {
  // For example "/r/recording_a.m4a" becomes "/r/recording_a.tmp.wav".
  const auto dot = m4aPath.find_last_of('.');
  if (dot == std::string::npos) return m4aPath + ".tmp.wav";
  return m4aPath.substr(0, dot) + ".tmp.wav";
}

std::optional<std::string> voiceRecordingUuidFromCaptureName(const std::string& name) {
  if (name.rfind(kCapturePrefix, 0) != 0) return std::nullopt;
  // The longest suffix must come first: ".tmp.wav" also ends in ".wav", and trying that first
  // would give "a.tmp" for "recording_a.tmp.wav".
  for (std::string_view suffix : {std::string_view(".tmp.wav"), std::string_view(".wav"), std::string_view(".m4a")}) {
    if (captureEndsWith(name, suffix)) {
      // The prefix ends in "_" and each suffix begins with ".", so they cannot overlap and the
      // length is never negative. "recording_.m4a" gives an empty uuid.
      return name.substr(kCapturePrefix.size(), name.size() - kCapturePrefix.size() - suffix.size());
    }
  }
  return std::nullopt;
}

std::vector<VoiceRecordingOrphan> voiceRecordingOrphans(const std::filesystem::path& directory,
                                                        const std::vector<std::filesystem::path>& held) {
  std::vector<VoiceRecordingOrphan> orphans;
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return orphans;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file(error)) continue;
    // Paths are compared as written, so `held` must spell the folder the way `directory` does.
    if (std::find(held.begin(), held.end(), entry.path()) != held.end()) continue;
    const std::string name = entry.path().filename().string();
    auto uuid = voiceRecordingUuidFromCaptureName(name);
    if (!uuid) continue;
    // The ".wav" test covers ".tmp.wav" too. The M4A counts even when it is held, so a held
    // recording's capture is not reported as an orphan.
    if (captureEndsWith(name, ".wav") &&
        std::filesystem::exists(directory / (std::string(kCapturePrefix) + *uuid + ".m4a"), error)) {
      continue;
    }
    orphans.push_back({entry.path(), *uuid});
  }
  // A directory is listed in no particular order; sorting makes the result repeatable.
  std::sort(orphans.begin(), orphans.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  return orphans;
}

std::string voiceRecordingPartPathOf(const std::string& m4aPath) { return m4aPath + ".part"; }

std::vector<std::filesystem::path> voiceRecordingUnfinishedOutputs(const std::filesystem::path& directory,
                                                                   const std::vector<std::filesystem::path>& held) {
  std::vector<std::filesystem::path> unfinished;
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return unfinished;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (!captureEndsWith(name, ".m4a.part")) continue;
    // "recording_a.m4a.part" is judged as "recording_a.m4a": both the name rule and `held` know
    // the finished file, not the partial one.
    const std::string output = name.substr(0, name.size() - std::string_view(".part").size());
    if (!voiceRecordingUuidFromCaptureName(output)) continue;
    if (std::find(held.begin(), held.end(), directory / output) != held.end()) continue;
    unfinished.push_back(entry.path());
  }
  std::sort(unfinished.begin(), unfinished.end());
  return unfinished;
}

std::int64_t voiceRecordingCaptureSeconds(std::uintmax_t fileSize) {
  constexpr std::uintmax_t kHeader = 44;
  constexpr auto kBytesPerSecond =
      static_cast<std::uintmax_t>(kSpeechCaptureConfig.sampleRate * kSpeechCaptureConfig.channels * 2);
  // Guards the unsigned subtraction below. The division rounds down, so a capture one byte short
  // of two seconds counts as 1.
  if (fileSize <= kHeader) return 0;
  return static_cast<std::int64_t>((fileSize - kHeader) / kBytesPerSecond);
}

std::optional<double> pcmLevelDb(std::span<const std::uint8_t> chunk) {
  const std::size_t samples = chunk.size() / 2;
  if (samples == 0) return std::nullopt;
  double squares = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    // Low byte first: the bytes 0x00 0x80 make 0x8000, which as a signed sample is -32768.
    const auto sample = static_cast<std::int16_t>(chunk[2 * i] | (chunk[2 * i + 1] << 8));
    squares += static_cast<double>(sample) * sample;
  }
  const double rms = std::sqrt(squares / static_cast<double>(samples));
  // Keeps log10 away from 0. An rms of 1 is already about -90 dB, so the clamp would give -60 here
  // anyway.
  if (rms < 1) return -60.0;
  // Full scale is 32768: an rms of 16384 is half of it and gives about -6 dB.
  return std::clamp(20 * std::log10(rms / 32768), -60.0, 0.0);
}

}  // namespace tessarel
