/*
 * Names, writes and deletes preview files; `write` puts them directly into the private directory
 * that `remove` requires as their parent.
 */
#include "app/services/assessment_files/audio_preview_file.h"

#include <functional>

#include "shared/src/files/private_temp_directory.h"

namespace tessarel {

std::string AudioPreviewFile::fileName(const std::string& itemId, const std::string& extension) {
  bool plain = !extension.empty() && extension.size() <= 10;
  // Upper case fails the test: "mp3" is kept, "MP3" becomes "bin".
  for (const char c : extension) plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  return "audio_preview_" + std::to_string(std::hash<std::string>{}(itemId)) + "." + (plain ? extension : "bin");
}

std::filesystem::path AudioPreviewFile::write(const std::string& itemId, const std::string& extension,
                                              std::span<const std::uint8_t> bytes) {
  return writePrivateFile(privateTempDirectory(), fileName(itemId, extension), bytes);
}

void AudioPreviewFile::remove(const std::filesystem::path& path) {
  if (path.empty() || path.parent_path() != privateTempDirectory()) return;
  // With an error code, a failed removal is ignored instead of thrown.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace tessarel
