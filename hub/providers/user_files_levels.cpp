/*
 * Models the folder navigation of the user files screen and derives what each level shows.
 * UserFilesNavigation keeps two optional folders and a flag, and level() turns them into one of
 * four levels. userFilesData, userFilesCapabilities and userFilesUploadFolder depend on that level
 * alone to choose their case, so a new level has to be handled in each of them.
 */
#include "hub/providers/user_files_levels.h"

#include <utility>

#include "shared/src/models/assessment_file.h"

namespace cadix {
namespace {

using tessarel::AssessmentFileList;
using tessarel::FilesData;
using tessarel::FilesSection;
using tessarel::FolderItem;

// An absent text and an empty one count the same, so a file with an empty path is treated as
// having none.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A breadcrumb step: only its name matters.
FolderItem step(std::string name) { return FolderItem{.name = std::move(name)}; }

std::vector<tessarel::FilesEntry> entriesOf(const AssessmentFileList& files) {
  std::vector<tessarel::FilesEntry> entries;
  entries.reserve(files.size());
  for (const auto& file : files) entries.push_back(tessarel::FilesEntry{.item = file});
  return entries;
}

std::vector<FolderItem> byName(std::vector<FolderItem> folders) {
  return tessarel::sortFolderItems(std::move(folders), tessarel::FilesSortField::name,
                                   tessarel::SortDirection::ascending);
}

}  // namespace

// The path folder is tested first and hides the other two fields while it is set. A project folder
// counts only while inProjects_ is true.
UserFilesLevel UserFilesNavigation::level() const {
  if (pathFolder_) return UserFilesLevel::pathFolder;
  if (inProjects_) return projectFolder_ ? UserFilesLevel::projectFolder : UserFilesLevel::projects;
  return UserFilesLevel::root;
}

void UserFilesNavigation::openFolder(const FolderItem& folder) {
  if (folder.isAssessmentsContainer) {
    inProjects_ = true;
    // Left set, the path folder would win in level() and the container would not show; a leftover
    // project folder would open in place of the container's list.
    pathFolder_.reset();
    projectFolder_.reset();
    return;
  }
  pathFolder_ = folder;
}

void UserFilesNavigation::openProjectFolder(const FolderItem& folder) { projectFolder_ = folder; }

// Closes one step per call: from a project folder the first call leads to the container, the
// second to the root, and a third changes nothing.
void UserFilesNavigation::goBack() {
  if (projectFolder_) {
    projectFolder_.reset();
  } else if (inProjects_) {
    inProjects_ = false;
  } else {
    pathFolder_.reset();
  }
}

// The index is a position in the breadcrumbs userFilesData builds. With Files, Projects and a
// project folder, 0 and 1 lead back and 2 is the current place. In a path folder, index 1 is the
// current place, so it falls through.
void UserFilesNavigation::navigateToBreadcrumb(int index) {
  if (index == 0) {
    pathFolder_.reset();
    projectFolder_.reset();
    inProjects_ = false;
  } else if (index == 1 && projectFolder_) {
    projectFolder_.reset();
  }
}

FilesData userFilesData(const UserFilesNavigation& navigation, const AssessmentFileList& files) {
  FilesData data;
  data.allEntries = entriesOf(files);
  switch (navigation.level()) {
    case UserFilesLevel::root: {
      data.folders = byName(tessarel::deriveUserFileFolders(files, kProjectsFolderName));
      AssessmentFileList loose;
      for (const auto& file : files) {
        // Files with a project or a path are left out of the root's own list; the null test guards
        // the two reads after it.
        if (file && !hasText(file->assessmentId) && !hasText(file->path)) loose.push_back(file);
      }
      data.sections.push_back(FilesSection{.entries = entriesOf(loose)});
      break;
    }
    case UserFilesLevel::pathFolder: {
      // Dereferenced without a check: level() gives pathFolder only while that optional is set.
      // The same holds for the project folder below.
      const std::string& path = navigation.pathFolder()->name;
      data.sections.push_back(FilesSection{.entries = entriesOf(tessarel::filterUserFilePathFolderFiles(files, path))});
      data.breadcrumbs = {step("Files"), step(path)};
      break;
    }
    // This level lists folders only and adds no section; its files are still in allEntries.
    case UserFilesLevel::projects:
      data.folders = byName(tessarel::deriveAssessmentFileSubFolders(files));
      data.breadcrumbs = {step("Files"), step(kProjectsFolderName)};
      break;
    case UserFilesLevel::projectFolder: {
      const FolderItem& folder = *navigation.projectFolder();
      data.sections.push_back(
          FilesSection{.entries = entriesOf(tessarel::filterAssessmentFileFolderFiles(files, folder.name))});
      data.breadcrumbs = {step("Files"), step(kProjectsFolderName), step(folder.name)};
      break;
    }
  }
  return data;
}

tessarel::FilesCapabilities userFilesCapabilities(UserFilesLevel level) {
  const bool managed = level == UserFilesLevel::root || level == UserFilesLevel::pathFolder;
  return tessarel::FilesCapabilities{.canUpload = managed,
                                     .canDelete = managed,
                                     .canShare = false,
                                     .canReindex = false,
                                     .showFolders = true,
                                     .canSearch = true,
                                     .canToggleViewMode = true,
                                     .canSort = true,
                                     .showInspector = true,
                                     .showStats = true};
}

std::optional<std::string> userFilesUploadFolder(const UserFilesNavigation& navigation) {
  if (navigation.level() != UserFilesLevel::pathFolder) return std::nullopt;
  return navigation.pathFolder()->name;
}

// The plural follows the count only when all files went: 1 of 1 gives "Uploaded 1 file", while 1
// of 3 gives "Uploaded 1 of 3 files".
std::string uploadedFilesText(int uploaded, int chosen) {
  if (uploaded == chosen) return "Uploaded " + std::to_string(uploaded) + (uploaded == 1 ? " file" : " files");
  return "Uploaded " + std::to_string(uploaded) + " of " + std::to_string(chosen) + " files";
}

std::string deleteUserFileQuestion(const std::string& name) {
  return "Delete \"" + name + "\"? This cannot be undone.";
}

}  // namespace cadix
