/*
 * Groups a flat list of files into virtual folders and picks the files of one folder back out. A
 * non-empty assessment id puts a file on the assessment side; otherwise its stored path decides.
 * The derive and filter functions share isAssessmentLinked and folderKeyOf, so a folder's count
 * agrees with what the matching filter returns for its name. Null entries in a list are skipped.
 */
#include "shared/src/widgets/files/state/folder_item.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

bool isAssessmentLinked(const AssessmentFile& file) { return file.assessmentId && !file.assessmentId->empty(); }

// Empty text counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter matters: std::isspace is undefined for negative values, which bytes of UTF-8 text can
// be.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The assessment folder key of a linked file, held by the file; none without assessment.
const std::string* folderKeyOf(const AssessmentFile& file) {
  if (!isAssessmentLinked(file)) return nullptr;
  // Two assessments with the same name share one key and so one folder. The result points into the
  // file, so it lasts no longer than that text.
  if (file.assessmentName && !isBlank(*file.assessmentName)) return &*file.assessmentName;
  return &*file.assessmentId;
}

void addTo(FolderItem& folder, const std::shared_ptr<AssessmentFile>& file) {
  ++folder.fileCount;
  // The file's own time is tested first because folderSortTime turns a missing one into 1970,
  // which would wrongly win as the earliest.
  if (file->createdAt && (!folder.createdAt || folderSortTime(file->createdAt) < folderSortTime(folder.createdAt))) {
    folder.createdAt = file->createdAt;
  }
  folder.files.push_back(file);
}

// The folders in first-occurrence order, found by name through an index: a library has many files in few folders,
// and a walk of the list per file made the derivation quadratic.
class FoldersByName {
 public:
  // `name` must outlive this: it is a path or an assessment text of one of the files walked.
  FolderItem& named(const std::string& name) {
    // The size offered is the index a new folder will get: with two folders stored, a new name
    // maps to 2 and the push fills that slot. The index holds positions because push_back may move
    // the folders; for the same reason the returned reference is good only until the next call.
    const auto [at, added] = index_.try_emplace(name, folders_.size());
    if (added) folders_.push_back(FolderItem{.name = name});
    return folders_[at->second];
  }
  // Callable only on an rvalue: the folders are moved out while the index still refers to them, so
  // the object is spent afterwards.
  [[nodiscard]] std::vector<FolderItem> take() && { return std::move(folders_); }

 private:
  std::vector<FolderItem> folders_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace

std::int64_t folderSortTime(const std::optional<DateTime>& time) {
  // Worked out on the first call and then kept, so a later change of time zone does not move it.
  static const std::int64_t kEpochLocal = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  return time ? time->microsecondsSinceEpoch() : kEpochLocal;
}

std::vector<FolderItem> deriveUserFileFolders(const AssessmentFileList& files, const std::string& containerName) {
  FoldersByName byName;
  FolderItem container{.name = containerName, .isAssessmentsContainer = true};
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (!file) continue;
    if (isAssessmentLinked(*file)) {
      addTo(container, file);
    } else if (file->path && !file->path->empty()) {
      // A file with neither an assessment nor a path lands in no folder.
      addTo(byName.named(*file->path), file);
    }
  }
  std::vector<FolderItem> folders = std::move(byName).take();
  if (container.fileCount > 0) folders.push_back(std::move(container));
  return folders;
}

std::optional<std::string> assessmentFileFolderKey(const AssessmentFile& file) {
  const std::string* key = folderKeyOf(file);
  return key ? std::optional<std::string>(*key) : std::nullopt;
}

std::vector<FolderItem> deriveAssessmentFileSubFolders(const AssessmentFileList& files) {
  FoldersByName byName;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    if (const std::string* key = file ? folderKeyOf(*file) : nullptr) addTo(byName.named(*key), file);
  }
  return std::move(byName).take();
}

AssessmentFileList filterUserFilePathFolderFiles(const AssessmentFileList& files, const std::string& path) {
  AssessmentFileList kept;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    // An absent path equals no string, not even an empty `path`.
    if (file && !isAssessmentLinked(*file) && file->path == path) kept.push_back(file);
  }
  return kept;
}

AssessmentFileList filterAssessmentFileFolderFiles(const AssessmentFileList& files, const std::string& key) {
  AssessmentFileList kept;
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    const std::string* fileKey = file ? folderKeyOf(*file) : nullptr;
    if (fileKey && *fileKey == key) kept.push_back(file);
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
  // Descending swaps the arguments instead of reversing the result, so ties keep their input order
  // both ways: two folders of 3 files each never trade places.
  std::stable_sort(folders.begin(), folders.end(),
                   [&](const FolderItem& a, const FolderItem& b) { return ascending ? before(a, b) : before(b, a); });
  return folders;
}

}  // namespace tessarel
