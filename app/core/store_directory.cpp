/*
 * Picks the directory for the application's stored data: the desktop's documents folder, or a
 * directory under the home's cache when looking that folder up throws.
 */
#include "app/core/store_directory.h"

#include <glib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/boxes/box_home.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

std::filesystem::path applicationDocumentsDirectory() {
  // The text belongs to GLib and must not be freed; it is null when the desktop has no such folder
  // configured.
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (!documents || !*documents) throw std::runtime_error("The desktop names no documents directory");
  return documents;
}

std::filesystem::path chooseStoreDirectory(const std::function<std::filesystem::path()>& documentsDirectory) {
  std::string failure;
  try {
    return documentsDirectory();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  const char* home = std::getenv("HOME");
  // With HOME=/home/a the path starts with /home/a/.cache/tessarel/.
  const std::filesystem::path fallback =
      std::string(home ? home : "/tmp") + "/.cache/tessarel/" + platform::BoxHome::kDirectoryName;
  logWarning("Documents directory unavailable (" + failure + "); using the fallback store directory " +
             fallback.string());
  return fallback;
}

}  // namespace tessarel
