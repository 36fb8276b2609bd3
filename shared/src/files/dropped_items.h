#pragma once

#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kDroppedFolderExpandedLog = "Dropped folder ";

// One item of a desktop drop: a file, or a folder that may carry its children already.
struct DroppedItem {
  enum class Kind { file, folder };

  Kind kind = Kind::file;
  std::string path;
  std::vector<DroppedItem> children;

  [[nodiscard]] static DroppedItem file(std::string path) { return {Kind::file, std::move(path), {}}; }
  [[nodiscard]] static DroppedItem folder(std::string path, std::vector<DroppedItem> children = {}) {
    return {Kind::folder, std::move(path), std::move(children)};
  }
  bool operator==(const DroppedItem&) const = default;
};

// Flattens dropped items into files, in order: folders with children expand those, folders without children and
// file items that name a directory are walked on disk, depth first. A folder that cannot be read is logged and
// gives what was found before the failure; it never fails the call.
[[nodiscard]] platform::Future<std::vector<DroppedItem>> expandDroppedItems(std::vector<DroppedItem> items);

// True when the path names a directory, links followed; false for the empty path and on file-system errors.
[[nodiscard]] platform::Future<bool> isDirectoryPath(std::string path);

// The files under the folder, hidden entries (names starting with ".") and everything under hidden folders left
// out, subfolders walked where they are listed, links followed but never back into a folder being walked.
// Logs the outcome and any failure.
[[nodiscard]] platform::Future<std::vector<DroppedItem>> expandDirectoryPath(std::string path);

}  // namespace tessarel
