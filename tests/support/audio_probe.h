#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace tessarel::test {

// What ffprobe reads of the file's first audio stream, as its JSON: "streams"[0] with "codec_name", "profile",
// "sample_rate", "channels", "bit_rate", and "format" with "duration" and "format_name". Discarded JSON when ffprobe
// cannot be run.
nlohmann::json probeAudio(const std::filesystem::path& path);

}  // namespace tessarel::test
