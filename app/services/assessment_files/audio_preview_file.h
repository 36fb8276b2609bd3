#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tessarel {

// The file the audio viewer hands to the player: "audio_preview_<hash of the item id>.<extension>" in the process's
// private temporary directory, the extension kept only when it is 1 to 10 of a-z and 0-9 ("bin" otherwise), so
// that nothing a peer names reaches the path. Removed when the viewer closes and, with the directory, at exit.
class AudioPreviewFile {
 public:
  [[nodiscard]] static std::string fileName(const std::string& itemId, const std::string& extension);
  // Writes the file (any thread) and answers its path; throws std::runtime_error.
  [[nodiscard]] static std::filesystem::path write(const std::string& itemId, const std::string& extension,
                                                   std::span<const std::uint8_t> bytes);
  // Removes the file at `path` when it is in the private directory; anything else is left alone.
  static void remove(const std::filesystem::path& path);
};

}  // namespace tessarel
