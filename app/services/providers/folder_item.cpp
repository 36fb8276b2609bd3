/*
 * Groups the flat user file list into virtual folders and filters it back to the files of one
 * folder. A file linked to an assessment belongs to the container and to a subfolder named by its
 * folder key; otherwise its path decides. Grouping and filtering use the same link test and the
 * same key, so opening a folder shows the files counted in it. The load functions feed the watched
 * list into these pure functions.
 */
#include "app/services/providers/folder_item.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_notifier.h"

namespace tessarel {
namespace {

// An empty id counts as no assessment, so such a file is filed by its path.
bool isAssessmentLinked(const AssessmentFile& file) { return file.assessmentId && !file.assessmentId->empty(); }

// Empty text is blank too, as all_of holds for an empty range. The unsigned char matters: isspace
// is undefined for negative char values, which UTF-8 bytes can give.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Undated items share one fixed time, computed on the first call. An item dated 1969 therefore
// counts as older than an undated one.
std::int64_t sortTime(const std::optional<DateTime>& time) {
  static const std::int64_t kEpochLocal = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  return time ? time->microsecondsSinceEpoch() : kEpochLocal;
}

// Needs a non-null file. Keeps fileCount equal to the size of files, so folders should be filled
// through here.
void addTo(FolderItem& folder, const std::shared_ptr<AssessmentFile>& file) {
  ++folder.fileCount;
  // An undated folder takes the first date it meets; comparing sortTime alone would treat it as
  // 1970 and reject every later date.
  if (file->createdAt && (!folder.createdAt || sortTime(file->createdAt) < sortTime(folder.createdAt))) {
    folder.createdAt = file->createdAt;
  }
  folder.files.push_back(file);
}

// The reference points into the vector and is valid only until the next folder is added, so
// callers use it at once.
FolderItem& folderNamed(std::vector<FolderItem>& folders, const std::string& name) {
  const auto found =
      std::find_if(folders.begin(), folders.end(), [&](const FolderItem& folder) { return folder.name == name; });
  if (found != folders.end()) return *found;
  folders.push_back(FolderItem{.name = name});
  return folders.back();
}

// Lowers byte by byte, so multi-byte UTF-8 letters are not folded.
std::string lowered(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

std::vector<FolderItem> deriveUserFolders(const AssessmentFileList& files) {
  std::vector<FolderItem> folders;
  // Kept outside the list while grouping, so a file whose path is "Assessments" gets an ordinary
  // folder instead of landing in the container.
  FolderItem container{.name = kAssessmentsFolderName, .isAssessmentsContainer = true};
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (!file) continue;
    if (isAssessmentLinked(*file)) {
      // The link wins over the path: a linked file that also has a path appears only in the
      // container. A file with neither appears in no folder.
      addTo(container, file);
    } else if (file->path && !file->path->empty()) {
      addTo(folderNamed(folders, *file->path), file);
    }
  }
  if (container.fileCount > 0) folders.push_back(std::move(container));
  return folders;
}

std::optional<std::string> assessmentFolderKey(const AssessmentFile& file) {
  if (!isAssessmentLinked(file)) return std::nullopt;
  // Because the name is preferred, two assessments with the same name share one subfolder, and
  // files of one assessment split if only some carry its name.
  if (file.assessmentName && !isBlank(*file.assessmentName)) return file.assessmentName;
  return file.assessmentId;
}

std::vector<FolderItem> deriveAssessmentSubFolders(const AssessmentFileList& files) {
  std::vector<FolderItem> folders;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (!file) continue;
    if (const std::optional<std::string> key = assessmentFolderKey(*file)) addTo(folderNamed(folders, *key), file);
  }
  return folders;
}

AssessmentFileList filterPathFolderFiles(const AssessmentFileList& files, const std::string& path) {
  AssessmentFileList kept;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    // A file without a path compares unequal to any string, even an empty one.
    if (file && !isAssessmentLinked(*file) && file->path == path) kept.push_back(file);
  }
  return kept;
}

AssessmentFileList filterAssessmentFolderFiles(const AssessmentFileList& files, const std::string& key) {
  AssessmentFileList kept;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    // A file without assessment has no key, and no key equals no string, so unlinked files drop
    // out here.
    if (file && assessmentFolderKey(*file) == key) kept.push_back(file);
  }
  return kept;
}

std::vector<FolderItem> sortFolderItems(std::vector<FolderItem> folders, FolderSort by, bool ascending) {
  const auto before = [by](const FolderItem& a, const FolderItem& b) {
    switch (by) {
      case FolderSort::name:
        return lowered(a.name) < lowered(b.name);
      case FolderSort::date:
        return sortTime(a.createdAt) < sortTime(b.createdAt);
      case FolderSort::fileCount:
        break;
    }
    return a.fileCount < b.fileCount;
  };
  // Descending order swaps the arguments instead of negating the result: with counts 2 and 2 a
  // negated comparison would be true both ways, which the sort does not allow. Ties keep their
  // input order in either direction.
  std::stable_sort(folders.begin(), folders.end(),
                   [&](const FolderItem& a, const FolderItem& b) { return ascending ? before(a, b) : before(b, a); });
  return folders;
}

AssessmentFileList sortAssessmentFiles(AssessmentFileList files) {
  std::stable_sort(files.begin(), files.end(),
                   [](const std::shared_ptr<AssessmentFile>& a, const std::shared_ptr<AssessmentFile>& b) {
                     // A null file is ranked as undated, so it is not dereferenced.
                     return sortTime(a ? a->createdAt : std::nullopt) > sortTime(b ? b->createdAt : std::nullopt);
                   });
  return files;
}

platform::Future<std::vector<FolderItem>> loadUserFolders(platform::Ref ref) {
  // Watching makes a refreshed file list rerun this load; the three loads below follow the same
  // pattern.
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return deriveUserFolders(files);
}

platform::Future<std::vector<FolderItem>> loadAssessmentSubFolders(platform::Ref ref) {
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return deriveAssessmentSubFolders(files);
}

platform::Future<AssessmentFileList> loadPathFolderFiles(platform::Ref ref, std::string path) {
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return filterPathFolderFiles(files, path);
}

// The key is owned by the coroutine, since it is needed after the co_await, when the caller's
// string may be gone.
platform::Future<AssessmentFileList> loadAssessmentFolderFiles(platform::Ref ref, std::string key) {
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return filterAssessmentFolderFiles(files, key);
}

}  // namespace tessarel
