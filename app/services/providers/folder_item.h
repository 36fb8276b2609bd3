#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/storage/user_files_api.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// A virtual folder of the file library, derived from the files' paths and assessments.
struct FolderItem {
  std::string name;
  std::int64_t fileCount = 0;
  // The earliest creation time of its files; none when no file has one.
  std::optional<DateTime> createdAt;
  bool isAssessmentsContainer = false;
  AssessmentFileList files;
};

inline constexpr const char* kAssessmentsFolderName = "Assessments";

// The library's top level: one folder per non-empty path of the files without assessment, in first-occurrence
// order, then, when any file is linked to an assessment, the "Assessments" container holding those files.
[[nodiscard]] std::vector<FolderItem> deriveUserFolders(const AssessmentFileList& files);
// One folder per assessment folder key of the assessment-linked files, in first-occurrence order.
[[nodiscard]] std::vector<FolderItem> deriveAssessmentSubFolders(const AssessmentFileList& files);
// The assessment's name when it is not blank (untrimmed), else its id; none for a file without assessment.
[[nodiscard]] std::optional<std::string> assessmentFolderKey(const AssessmentFile& file);
// The files without assessment whose path is exactly `path`, in list order.
[[nodiscard]] AssessmentFileList filterPathFolderFiles(const AssessmentFileList& files, const std::string& path);
// The assessment-linked files whose folder key is `key`, in list order.
[[nodiscard]] AssessmentFileList filterAssessmentFolderFiles(const AssessmentFileList& files, const std::string& key);

enum class FolderSort { name, date, fileCount };
// A sorted copy: by name ignoring case, by creation time (none counting as 1 January 1970, local time) or by count.
[[nodiscard]] std::vector<FolderItem> sortFolderItems(std::vector<FolderItem> folders, FolderSort by, bool ascending);
// A sorted copy, newest first; a file without creation time counts as 1 January 1970, local time.
[[nodiscard]] AssessmentFileList sortAssessmentFiles(AssessmentFileList files);

// Each follows the user's file list (userFilesProvider): recomputed when it is refreshed, its failure passed on as
// it is. Disposed when unwatched.
[[nodiscard]] platform::Future<std::vector<FolderItem>> loadUserFolders(platform::Ref ref);
[[nodiscard]] platform::Future<std::vector<FolderItem>> loadAssessmentSubFolders(platform::Ref ref);
[[nodiscard]] platform::Future<AssessmentFileList> loadPathFolderFiles(platform::Ref ref, std::string path);
[[nodiscard]] platform::Future<AssessmentFileList> loadAssessmentFolderFiles(platform::Ref ref, std::string key);

inline const auto foldersProvider = platform::FutureProvider<std::vector<FolderItem>>(
                                        "foldersProvider", [](platform::Ref& ref) { return loadUserFolders(ref); })
                                        .autoDispose()
                                        .noRetry();
inline const auto assessmentSubFoldersProvider =
    platform::FutureProvider<std::vector<FolderItem>>("assessmentSubFoldersProvider",
                                                      [](platform::Ref& ref) { return loadAssessmentSubFolders(ref); })
        .autoDispose()
        .noRetry();
inline const auto folderFilesProvider =
    platform::FutureProviderFamily<AssessmentFileList, std::string>("folderFilesProvider", [](platform::Ref& ref,
                                                                                              const std::string& path) {
      return loadPathFolderFiles(ref, path);
    }).noRetry();
inline const auto assessmentFolderFilesProvider =
    platform::FutureProviderFamily<AssessmentFileList, std::string>(
        "assessmentFolderFilesProvider",
        [](platform::Ref& ref, const std::string& key) { return loadAssessmentFolderFiles(ref, key); })
        .noRetry();

}  // namespace tessarel
