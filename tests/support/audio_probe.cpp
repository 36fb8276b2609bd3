/*
 * Runs ffprobe, waits for it to end and parses what it printed as JSON.
 */
#include "tests/support/audio_probe.h"

#include <glib.h>

#include <string>
#include <vector>

namespace tessarel::test {

nlohmann::json probeAudio(const std::filesystem::path& path) {
  std::vector<std::string> argv{"ffprobe",
                                "-v",
                                "error",
                                "-select_streams",
                                "a:0",
                                "-show_entries",
                                "stream=codec_name,profile,sample_rate,channels,bit_rate:format=duration,format_name",
                                "-of",
                                "json",
                                path.string()};
  // The pointers lead into the strings of argv, so argv must stay unchanged until the spawn
  // returns; the null ends the list.
  std::vector<char*> args;
  for (auto& argument : argv) args.push_back(argument.data());
  args.push_back(nullptr);
  gchar* out = nullptr;
  const bool ran = g_spawn_sync(nullptr, args.data(), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                                nullptr, &out, nullptr, nullptr, nullptr);
  // With exceptions off, empty or malformed text parses to a discarded value instead of throwing.
  // The exit status is not asked for, only whether ffprobe started.
  nlohmann::json probe = nlohmann::json::parse(ran && out ? out : "", nullptr, false);
  g_free(out);
  return probe;
}

}  // namespace tessarel::test
