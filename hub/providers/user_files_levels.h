#pragma once

#include <optional>
#include <string>

#include "shared/src/storage/user_files_api.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace cadix {

// The container of the user's files that belong to a project.
inline constexpr const char* kProjectsFolderName = "Projects";

// The levels of the module's user files screen, chosen in this order: an open path folder, an open project folder
// inside the "Projects" container, the container, the root.
enum class UserFilesLevel { root, pathFolder, projects, projectFolder };

// Which level of the user's files shows, and how the screen's operations move between levels. Lives as long as the
// screen: coming back starts at the root.
class UserFilesNavigation {
 public:
  [[nodiscard]] UserFilesLevel level() const;
  [[nodiscard]] const std::optional<tessarel::FolderItem>& pathFolder() const { return pathFolder_; }
  [[nodiscard]] const std::optional<tessarel::FolderItem>& projectFolder() const { return projectFolder_; }

  // At the root: the container opens its level (closing both folders); any other folder opens as a path folder.
  void openFolder(const tessarel::FolderItem& folder);
  // Inside the container.
  void openProjectFolder(const tessarel::FolderItem& folder);
  // Out of the project folder, else out of the container, else out of the path folder.
  void goBack();
  // 0: the root; 1 with a project folder open: back to the container; any other index does nothing.
  void navigateToBreadcrumb(int index);

 private:
  std::optional<tessarel::FolderItem> pathFolder_;
  std::optional<tessarel::FolderItem> projectFolder_;
  bool inProjects_ = false;
};

// What the files view shows at `navigation`'s level of the user's `files`: folders sorted by name, the level's files
// as one untitled section, every file as the search scope, and the breadcrumb below the root.
[[nodiscard]] tessarel::FilesData userFilesData(const UserFilesNavigation& navigation,
                                                const tessarel::AssessmentFileList& files);

// The view's switches at `level`: upload and delete at the root and in a path folder only, no sharing or
// reindexing, everything else on. Without `canDeleteEntry`, which the screen gives where files are deleted.
[[nodiscard]] tessarel::FilesCapabilities userFilesCapabilities(UserFilesLevel level);

// The folder an upload at `navigation`'s level goes into: the open path folder's name, else none.
[[nodiscard]] std::optional<std::string> userFilesUploadFolder(const UserFilesNavigation& navigation);

// "Uploaded 1 file", "Uploaded 3 files", or "Uploaded 2 of 3 files" when not all went.
[[nodiscard]] std::string uploadedFilesText(int uploaded, int chosen);

// The delete question: Delete "<name>"? This cannot be undone.
[[nodiscard]] std::string deleteUserFileQuestion(const std::string& name);

}  // namespace cadix
