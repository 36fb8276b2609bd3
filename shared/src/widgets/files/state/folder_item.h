#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/sort_direction.h"
#include "shared/src/storage/user_files_api.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/files/state/files_sort_field.h"

namespace tessarel {

// A virtual folder of a file listing, derived from the files' paths and assessments; the browser identifies a
// folder by its name. Made-up folders (breadcrumb steps, a new empty folder) have no count, time or files.
struct FolderItem {
  std::string name;
  std::int64_t fileCount = 0;
  // The earliest creation time of its files; none when no file has one.
  std::optional<DateTime> createdAt;
  bool isAssessmentsContainer = false;
  AssessmentFileList files;
};

// The folder functions are pure: each gives new lists and leaves its input untouched.

// One folder per non-empty path of the files without assessment, in first-occurrence order (paths compared as
// stored), then, when any file is linked to an assessment, the container `containerName` holding those files.
[[nodiscard]] std::vector<FolderItem> deriveUserFileFolders(const AssessmentFileList& files,
                                                            const std::string& containerName);
// One folder per assessment folder key of the assessment-linked files, in first-occurrence order.
[[nodiscard]] std::vector<FolderItem> deriveAssessmentFileSubFolders(const AssessmentFileList& files);
// The assessment's name when it is not blank (untrimmed), else its id; none for a file without assessment.
[[nodiscard]] std::optional<std::string> assessmentFileFolderKey(const AssessmentFile& file);
// The assessment-linked files whose folder key is `key`, in list order.
[[nodiscard]] AssessmentFileList filterAssessmentFileFolderFiles(const AssessmentFileList& files,
                                                                 const std::string& key);
// The files without assessment whose path is exactly `path`, in list order.
[[nodiscard]] AssessmentFileList filterUserFilePathFolderFiles(const AssessmentFileList& files,
                                                               const std::string& path);

// A sorted copy with no second key: name and type by lower-cased name, date by creation time (none counting as
// 1 January 1970, local time), size by file count.
[[nodiscard]] std::vector<FolderItem> sortFolderItems(std::vector<FolderItem> folders, FilesSortField by,
                                                      SortDirection direction);
// The time a missing creation time sorts as: 1 January 1970, 00:00 local time.
[[nodiscard]] std::int64_t folderSortTime(const std::optional<DateTime>& time);

}  // namespace tessarel
