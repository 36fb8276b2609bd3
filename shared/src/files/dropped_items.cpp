/*
 * Flattens dropped files and folders into a plain list of files. expandAll takes the items one by
 * one; expandInto passes files through, descends into children that came with a folder, and sends
 * other folders to walkAndLog. The disk itself is read on workers, where walk gathers files and an
 * error text and hands both back as one Walk. A read failure therefore reaches the log and not the
 * caller.
 */
#include "shared/src/files/dropped_items.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <utility>

#include "platform/async/worker.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

struct Walk {
  std::vector<DroppedItem> files;
  std::string error;  // empty when the walk completed
};

using FolderId = std::pair<dev_t, ino_t>;

// Listing order is the file system's. `ancestors` holds the folders being walked, so that a link back to one of
// them ends instead of looping.
void walkDirectory(const fs::path& directory, std::set<FolderId>& ancestors, std::vector<DroppedItem>& files) {
  // stat follows links, so a link to a folder has the identity of its target; comparing paths
  // would miss such a loop.
  struct stat own {};
  if (::stat(directory.c_str(), &own) != 0) {
    throw fs::filesystem_error("Cannot read folder", directory, std::error_code(errno, std::generic_category()));
  }
  const FolderId id{own.st_dev, own.st_ino};
  // Already being walked further up: with a/b linking back to a, the second visit to a ends here.
  // The entry stays in the set, since the outer call erases it.
  if (!ancestors.insert(id).second) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".")) continue;
    // With an error code, a dangling link counts as neither folder nor file and is passed over
    // instead of ending the walk.
    std::error_code error;
    const fs::file_status status = fs::status(entry.path(), error);
    if (fs::is_directory(status)) {
      walkDirectory(entry.path(), ancestors, files);
    } else if (fs::is_regular_file(status)) {
      files.push_back(DroppedItem::file(entry.path().string()));
    }
  }
  // Only ancestors stay in the set, so a folder linked from two siblings is walked for both.
  ancestors.erase(id);
}

Walk walk(std::string path) {
  Walk result;
  std::set<FolderId> ancestors;
  try {
    walkDirectory(path, ancestors, result.files);
  } catch (const std::exception& error) {
    result.error = error.what();
    // An empty error stands for a completed walk, so a failure has to carry some text.
    if (result.error.empty()) result.error = "unknown error";
  }
  return result;
}

bool isDirectory(std::string path) {
  if (path.empty()) return false;
  std::error_code error;
  return fs::is_directory(path, error);
}

platform::Future<void> expandInto(DroppedItem item, std::vector<DroppedItem>* output) {
  if (item.kind == DroppedItem::Kind::folder && !item.children.empty()) {
    for (auto& child : item.children) {
      // Awaited one at a time, which keeps the files in the order of the drop.
      platform::Future<void> expanding = expandInto(std::move(child), output);
      co_await expanding;
    }
    co_return;
  }
  bool walkIt = item.kind == DroppedItem::Kind::folder;
  if (!walkIt) {
    platform::Future<bool> testing = isDirectoryPath(item.path);
    walkIt = co_await testing;
  }
  if (!walkIt) {
    output->push_back(std::move(item));
    co_return;
  }
  platform::Future<std::vector<DroppedItem>> walking = expandDirectoryPath(item.path);
  std::vector<DroppedItem> files = co_await walking;
  for (auto& file : files) output->push_back(std::move(file));
}

platform::Future<std::vector<DroppedItem>> expandAll(std::vector<DroppedItem> items) {
  std::vector<DroppedItem> output;
  for (auto& item : items) {
    platform::Future<void> expanding = expandInto(std::move(item), &output);
    co_await expanding;
  }
  co_return output;
}

platform::Future<std::vector<DroppedItem>> walkAndLog(std::string path) {
  platform::Future<Walk> walking = platform::runOnWorker(&walk, path);
  Walk result = co_await walking;
  const std::string quoted = "\"" + path + "\"";
  // The count is logged after a failure too, as the files found before it are still returned.
  if (!result.error.empty()) logError("Failed to read dropped folder " + quoted + ": " + result.error);
  logInfo(kDroppedFolderExpandedLog + quoted + " expanded to " + std::to_string(result.files.size()) + " file(s)");
  co_return std::move(result.files);
}

}  // namespace

platform::Future<std::vector<DroppedItem>> expandDroppedItems(std::vector<DroppedItem> items) {
  return expandAll(std::move(items));
}

platform::Future<bool> isDirectoryPath(std::string path) {
  return platform::runOnWorker(&isDirectory, std::move(path));
}

platform::Future<std::vector<DroppedItem>> expandDirectoryPath(std::string path) { return walkAndLog(std::move(path)); }

}  // namespace tessarel
