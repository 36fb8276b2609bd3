/*
 * Holds the rules of the file library apart from its widgets: where the user is, what a level
 * lists and allows, and what a share takes. The navigation stores two optional folders and a flag,
 * and level() works out the level from them whenever it is asked. filesLibraryData reads that
 * level and filters the full file list for it, so a caller has to ask for the data again after
 * each move or reload.
 */
#include "app/screens/files/files_library_levels.h"

#include <set>
#include <string_view>
#include <utility>
#include <variant>

#include "app/services/providers/files_folder_providers.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// An empty string counts as no text, so a file with the path "" is treated like one without a
// path.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A made-up folder: a breadcrumb step, or a folder opened before any file carries its path.
FolderItem madeUpFolder(std::string name) { return FolderItem{.name = std::move(name)}; }

FilesSection sectionOf(const AssessmentFileList& files) { return FilesSection{.entries = userFileEntries(files)}; }

}  // namespace

std::string normalizeFolderPath(const std::string& path) {
  std::string normalized;
  std::string_view rest = trimText(path);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    // For the last segment `slash` is npos, and substr then takes all that is left. "a//b/" gives
    // the segments "a", "" and "b", of which the empty one is skipped, so the result is "a/b"
    // without a trailing slash.
    const std::string_view segment = trimText(rest.substr(0, slash));
    if (!segment.empty()) {
      if (!normalized.empty()) normalized += '/';
      normalized += segment;
    }
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return normalized;
}

FilesLibraryLevel FilesLibraryNavigation::level() const {
  if (openFolder_) return FilesLibraryLevel::customFolder;
  if (showingAssessments_) {
    return openAssessmentFolder_ ? FilesLibraryLevel::assessmentFolder : FilesLibraryLevel::assessments;
  }
  return FilesLibraryLevel::root;
}

std::optional<std::string> FilesLibraryNavigation::currentFolderPath() const {
  if (!openFolder_) return std::nullopt;
  return normalizeFolderPath(openFolder_->name);
}

void FilesLibraryNavigation::open(const FolderItem& folder) {
  // Cleared for either kind of folder, so a later visit to the container starts at its list and
  // not inside the folder last open there.
  openAssessmentFolder_.reset();
  if (folder.isAssessmentsContainer) {
    openFolder_.reset();
    showingAssessments_ = true;
    return;
  }
  openFolder_ = folder;
}

bool FilesLibraryNavigation::createFolder(const std::string& name) {
  const std::string_view trimmed = trimText(name);
  if (trimmed.empty()) return false;
  open(madeUpFolder(std::string(trimmed)));
  return true;
}

void FilesLibraryNavigation::openAssessmentFolder(const FolderItem& folder) {
  // Both fields are set because level() looks at the assessment folder only while the container is
  // showing.
  showingAssessments_ = true;
  openAssessmentFolder_ = folder;
}

void FilesLibraryNavigation::goBack() {
  // Takes one step for each call: from an assessment folder the first call leaves the flag set,
  // which gives the container, and the second clears it, which gives the root.
  if (openAssessmentFolder_) {
    openAssessmentFolder_.reset();
  } else if (showingAssessments_) {
    showingAssessments_ = false;
  } else {
    openFolder_.reset();
  }
}

void FilesLibraryNavigation::navigateToBreadcrumb(int index) {
  if (index == 0) {
    openFolder_.reset();
    showingAssessments_ = false;
    openAssessmentFolder_.reset();
  } else if (index == 1) {
    // In the container itself no assessment folder is open, so pressing its own breadcrumb changes
    // nothing.
    openAssessmentFolder_.reset();
  }
}

void FilesLibraryNavigation::folderDeleted(const std::string& name) {
  if (openFolder_ && openFolder_->name == name) navigateToBreadcrumb(0);
}

FilesData filesLibraryData(const FilesLibraryNavigation& navigation, const AssessmentFileList& files) {
  FilesData data;
  // Taken from the whole list before the switch, so a search reaches files that the current level
  // does not list.
  data.allEntries = userFileEntries(files);
  switch (navigation.level()) {
    case FilesLibraryLevel::root: {
      data.folders = sortFolderItems(deriveUserFolders(files), FilesSortField::name, SortDirection::ascending);
      AssessmentFileList root;
      for (const auto& file : files) {
        // The root lists what belongs nowhere else: a file with the path "invoices" or with an
        // assessment id is left out here. Null pointers are skipped before they are read.
        if (file && !hasText(file->assessmentId) && !hasText(file->path)) root.push_back(file);
      }
      data.sections.push_back(sectionOf(root));
      break;
    }
    case FilesLibraryLevel::customFolder: {
      // level() answers customFolder only while a folder is open, so the optional can be read
      // without a test. The same holds for the assessment folder below.
      const std::string& path = navigation.openFolder()->name;
      data.sections.push_back(sectionOf(filterUserFilePathFolderFiles(files, path)));
      data.breadcrumbs = {madeUpFolder("Files"), madeUpFolder(path)};
      break;
    }
    case FilesLibraryLevel::assessments:
      data.folders =
          sortFolderItems(deriveAssessmentFileSubFolders(files), FilesSortField::name, SortDirection::ascending);
      data.breadcrumbs = {madeUpFolder("Files"), madeUpFolder(kAssessmentsFolderName)};
      break;
    case FilesLibraryLevel::assessmentFolder: {
      const FolderItem& folder = *navigation.openAssessmentFolder();
      data.sections.push_back(sectionOf(filterAssessmentFileFolderFiles(files, folder.name)));
      data.breadcrumbs = {madeUpFolder("Files"), madeUpFolder(kAssessmentsFolderName), folder};
      break;
    }
  }
  return data;
}

FilesCapabilities filesLibraryCapabilities(FilesLibraryLevel level) {
  // Uploading and deleting go together: both are on at the root and in custom folders, and off in
  // the container and its folders.
  const bool managed = level == FilesLibraryLevel::root || level == FilesLibraryLevel::customFolder;
  return FilesCapabilities{.canUpload = managed,
                           .canDelete = managed,
                           .canShare = level != FilesLibraryLevel::assessments,
                           .canReindex = false,
                           .showFolders = true,
                           .canSearch = true,
                           .canToggleViewMode = true,
                           .canSort = true,
                           .showInspector = true,
                           .showStats = true};
}

std::vector<std::string> uploadFolderSuggestions(const std::vector<std::string>& names, const std::string& text) {
  const std::string wanted = lowerCaseAscii(trimText(text));
  if (wanted.empty()) return names;
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    // The match may start anywhere in the name: "INV " becomes "inv" and keeps both "Invoices" and
    // "old/inv-2024".
    if (lowerCaseAscii(name).find(wanted) != std::string::npos) kept.push_back(name);
  }
  return kept;
}

LibraryShareSelection selectedLibraryFiles(FilesLibraryLevel level, const std::vector<FilesEntry>& entries,
                                           const std::vector<FolderItem>& folders) {
  const bool customFolder = level == FilesLibraryLevel::customFolder;
  AssessmentFileList files;
  std::set<std::string> seen;
  const auto add = [&](const std::shared_ptr<AssessmentFile>& file) {
    // insert() reports false for an id already seen, so a file picked by itself and again through
    // its folder stays once, in its first place. Files without an id cannot be compared and are
    // all kept.
    if (file && (!file->id || seen.insert(*file->id).second)) files.push_back(file);
  };
  for (const auto& entry : entries) {
    if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item)) add(*file);
  }
  if (!customFolder) {
    for (const auto& folder : folders) {
      for (const auto& file : folder.files) add(file);
    }
  }
  // Either files or a warning is filled, not both, so a caller can decide by the warning alone.
  if (!files.empty()) return {.files = std::move(files)};
  return {.warning =
              customFolder ? "Select at least one file to share." : "Select at least one file or folder to share."};
}

}  // namespace tessarel
