#include "shared/src/widgets/files/state/folder_item.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

bool isAssessmentLinked(const AssessmentFile& file) { return file.assessmentId && !file.assessmentId->empty(); }

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void addTo(FolderItem& folder, const std::shared_ptr<AssessmentFile>& file) {
  ++folder.fileCount;
  if (file->createdAt && (!folder.createdAt || folderSortTime(file->createdAt) < folderSortTime(folder.createdAt))) {
    folder.createdAt = file->createdAt;
  }
  folder.files.push_back(file);
}

FolderItem& folderNamed(std::vector<FolderItem>& folders, const std::string& name) {
  const auto found =
      std::find_if(folders.begin(), folders.end(), [&](const FolderItem& folder) { return folder.name == name; });
  if (found != folders.end()) return *found;
  folders.push_back(FolderItem{.name = name});
  return folders.back();
}

}  // namespace

std::int64_t folderSortTime(const std::optional<DateTime>& time) {
  static const std::int64_t kEpochLocal = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  return time ? time->microsecondsSinceEpoch() : kEpochLocal;
}

std::vector<FolderItem> deriveUserFileFolders(const AssessmentFileList& files, const std::string& containerName) {
  std::vector<FolderItem> folders;
  FolderItem container{.name = containerName, .isAssessmentsContainer = true};
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (!file) continue;
    if (isAssessmentLinked(*file)) {
      addTo(container, file);
    } else if (file->path && !file->path->empty()) {
      addTo(folderNamed(folders, *file->path), file);
    }
  }
  if (container.fileCount > 0) folders.push_back(std::move(container));
  return folders;
}

std::optional<std::string> assessmentFileFolderKey(const AssessmentFile& file) {
  if (!isAssessmentLinked(file)) return std::nullopt;
  if (file.assessmentName && !isBlank(*file.assessmentName)) return file.assessmentName;
  return file.assessmentId;
}

std::vector<FolderItem> deriveAssessmentFileSubFolders(const AssessmentFileList& files) {
  std::vector<FolderItem> folders;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (!file) continue;
    if (const std::optional<std::string> key = assessmentFileFolderKey(*file)) {
      addTo(folderNamed(folders, *key), file);
    }
  }
  return folders;
}

AssessmentFileList filterUserFilePathFolderFiles(const AssessmentFileList& files, const std::string& path) {
  AssessmentFileList kept;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (file && !isAssessmentLinked(*file) && file->path == path) kept.push_back(file);
  }
  return kept;
}

AssessmentFileList filterAssessmentFileFolderFiles(const AssessmentFileList& files, const std::string& key) {
  AssessmentFileList kept;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (file && assessmentFileFolderKey(*file) == key) kept.push_back(file);
  }
  return kept;
}

std::vector<FolderItem> sortFolderItems(std::vector<FolderItem> folders, FilesSortField by, SortDirection direction) {
  const auto before = [by](const FolderItem& a, const FolderItem& b) {
    switch (by) {
      case FilesSortField::name:
      case FilesSortField::type:
        return lowerCaseAscii(a.name) < lowerCaseAscii(b.name);
      case FilesSortField::date:
        return folderSortTime(a.createdAt) < folderSortTime(b.createdAt);
      case FilesSortField::size:
        break;
    }
    return a.fileCount < b.fileCount;
  };
  const bool ascending = direction == SortDirection::ascending;
  std::stable_sort(folders.begin(), folders.end(),
                   [&](const FolderItem& a, const FolderItem& b) { return ascending ? before(a, b) : before(b, a); });
  return folders;
}

}  // namespace tessarel
