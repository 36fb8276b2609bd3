#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/storage/user_files_api.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace tessarel {

// The levels of the file library, chosen in this order: an open custom (path) folder, an open assessment folder
// inside the "Assessments" container, the container, the root.
enum class FilesLibraryLevel { root, customFolder, assessments, assessmentFolder };

// Trimmed, each "/" segment trimmed and empty segments dropped: " Plans / 2024 " and "/Plans//2024/" are
// "Plans/2024".
[[nodiscard]] std::string normalizeFolderPath(const std::string& path);

// Which level of the library shows and how its operations move between levels. A folder made with "New Folder" is
// open here only: once left without an upload it has no stored file and is gone.
class FilesLibraryNavigation {
 public:
  [[nodiscard]] FilesLibraryLevel level() const;
  [[nodiscard]] const std::optional<FolderItem>& openFolder() const { return openFolder_; }
  [[nodiscard]] const std::optional<FolderItem>& openAssessmentFolder() const { return openAssessmentFolder_; }
  // What the chat's current folder is at this level: the open custom folder's normalised path, else none.
  [[nodiscard]] std::optional<std::string> currentFolderPath() const;

  // The container opens its level (closing any open folder); any other folder opens as a custom folder.
  void open(const FolderItem& folder);
  // Opens an empty made-up folder named by the trimmed text; false, and nothing changes, when that is empty.
  bool createFolder(const std::string& name);
  void openAssessmentFolder(const FolderItem& folder);
  // Out of the assessment folder, else out of the container, else out of the custom folder.
  void goBack();
  // 0: the root; 1: out of the open assessment folder; any other index does nothing.
  void navigateToBreadcrumb(int index);
  // A folder's files were deleted: when it is the open folder (names equal) the root shows.
  void folderDeleted(const std::string& name);

 private:
  std::optional<FolderItem> openFolder_;
  bool showingAssessments_ = false;
  std::optional<FolderItem> openAssessmentFolder_;
};

// What the browser shows at `navigation`'s level of the user's `files`: folders sorted by name, the level's files
// as one untitled section, every file as the search scope, and breadcrumbs below the root.
[[nodiscard]] FilesData filesLibraryData(const FilesLibraryNavigation& navigation, const AssessmentFileList& files);

// The browser's switches at `level` (without `canDeleteEntry`, which the screen gives where files are deleted).
[[nodiscard]] FilesCapabilities filesLibraryCapabilities(FilesLibraryLevel level);

// The upload destinations offered for the typed `text`: every name while it is blank, else those whose lower-cased
// form holds the lower-cased trimmed text, in the given order.
[[nodiscard]] std::vector<std::string> uploadFolderSuggestions(const std::vector<std::string>& names,
                                                               const std::string& text);

// What sharing a selection at `level` takes: its file entries, then each selected folder's files (a custom folder's
// selected folders give none), each file once by id; with no file, the warning shown instead of a dialog.
struct LibraryShareSelection {
  AssessmentFileList files;
  std::optional<std::string> warning;
};
[[nodiscard]] LibraryShareSelection selectedLibraryFiles(FilesLibraryLevel level,
                                                         const std::vector<FilesEntry>& entries,
                                                         const std::vector<FolderItem>& folders);

}  // namespace tessarel
