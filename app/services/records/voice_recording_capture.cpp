#include "app/services/records/voice_recording_capture.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace tessarel {
namespace {

constexpr std::string_view kCapturePrefix = "recording_";

bool captureEndsWith(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string voiceRecordingWavPathOf(const std::string& m4aPath) {
  const auto dot = m4aPath.find_last_of('.');
  if (dot == std::string::npos) return m4aPath + ".tmp.wav";
  return m4aPath.substr(0, dot) + ".tmp.wav";
}

std::optional<std::string> voiceRecordingUuidFromCaptureName(const std::string& name) {
  if (name.rfind(kCapturePrefix, 0) != 0) return std::nullopt;
  for (std::string_view suffix : {std::string_view(".tmp.wav"), std::string_view(".wav"), std::string_view(".m4a")}) {
    if (captureEndsWith(name, suffix)) {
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
    if (std::find(held.begin(), held.end(), entry.path()) != held.end()) continue;
    const std::string name = entry.path().filename().string();
    auto uuid = voiceRecordingUuidFromCaptureName(name);
    if (!uuid) continue;
    if (captureEndsWith(name, ".wav") &&
        std::filesystem::exists(directory / (std::string(kCapturePrefix) + *uuid + ".m4a"), error)) {
      continue;
    }
    orphans.push_back({entry.path(), *uuid});
  }
  std::sort(orphans.begin(), orphans.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
  return orphans;
}

std::optional<double> pcmLevelDb(std::span<const std::uint8_t> chunk) {
  const std::size_t samples = chunk.size() / 2;
  if (samples == 0) return std::nullopt;
  double squares = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    const auto sample = static_cast<std::int16_t>(chunk[2 * i] | (chunk[2 * i + 1] << 8));
    squares += static_cast<double>(sample) * sample;
  }
  const double rms = std::sqrt(squares / static_cast<double>(samples));
  if (rms < 1) return -60.0;
  return std::clamp(20 * std::log10(rms / 32768), -60.0, 0.0);
}

}  // namespace tessarel
