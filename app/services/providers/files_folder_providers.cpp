/*
 * Derives what the file library shows from the one user file list. Each load function watches
 * userFilesProvider, awaits the list and passes it through a pure derive or filter function, so
 * the folder views share one source and hold no copy that must be kept in step. The providers at
 * the end wrap these loads, and two plain state providers hold the open folder and the preview.
 */
#include "app/services/providers/files_folder_providers.h"

#include <algorithm>
#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_notifier.h"

namespace tessarel {

std::vector<FolderItem> deriveUserFolders(const AssessmentFileList& files) {
  return deriveUserFileFolders(files, kAssessmentsFolderName);
}

std::vector<FilesEntry> userFileEntries(const AssessmentFileList& files) {
  std::vector<FilesEntry> entries;
  entries.reserve(files.size());
  // Null pointers are not skipped, so entry i always belongs to file i.
  for (const std::shared_ptr<AssessmentFile>& file : files) entries.push_back(FilesEntry{.item = file});
  return entries;
}

// Works on its by-value parameter, which leaves the caller's list in its order. A null file is
// treated like one without a creation time, and the stable sort keeps files of equal time in list
// order.
AssessmentFileList sortAssessmentFiles(AssessmentFileList files) {
  std::stable_sort(files.begin(), files.end(),
                   [](const std::shared_ptr<AssessmentFile>& a, const std::shared_ptr<AssessmentFile>& b) {
                     return folderSortTime(a ? a->createdAt : std::nullopt) >
                            folderSortTime(b ? b->createdAt : std::nullopt);
                   });
  return files;
}

platform::Future<std::vector<FolderItem>> loadUserFolders(platform::Ref ref) {
  // The dependency is registered before the coroutine first suspends; a refreshed list then reruns
  // the whole derivation.
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return deriveUserFolders(files);
}

platform::Future<std::vector<FolderItem>> loadAssessmentSubFolders(platform::Ref ref) {
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return deriveAssessmentFileSubFolders(files);
}

// The path is taken by value because the coroutine can suspend at the co_await, after which a
// reference to the caller's string might dangle.
platform::Future<AssessmentFileList> loadPathFolderFiles(platform::Ref ref, std::string path) {
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return filterUserFilePathFolderFiles(files, path);
}

platform::Future<AssessmentFileList> loadAssessmentFolderFiles(platform::Ref ref, std::string key) {
  auto loading = ref.watchFuture(userFilesProvider);
  const AssessmentFileList files = co_await loading;
  co_return filterAssessmentFileFolderFiles(files, key);
}

// Without retries of its own, a failed list load shows up here as a failure at once and recovers
// when the watched list is loaded again.
const platform::FutureProvider<std::vector<FolderItem>> foldersProvider =
    platform::FutureProvider<std::vector<FolderItem>>("foldersProvider",
                                                      [](platform::Ref& ref) { return loadUserFolders(ref); })
        .autoDispose()
        .noRetry();

const platform::FutureProvider<std::vector<FolderItem>> assessmentSubFoldersProvider =
    platform::FutureProvider<std::vector<FolderItem>>("assessmentSubFoldersProvider",
                                                      [](platform::Ref& ref) { return loadAssessmentSubFolders(ref); })
        .autoDispose()
        .noRetry();

// One provider per path, so each folder has its own load state while all of them filter the same
// user file list.
const platform::FutureProviderFamily<AssessmentFileList, std::string> folderFilesProvider =
    platform::FutureProviderFamily<AssessmentFileList, std::string>("folderFilesProvider", [](platform::Ref& ref,
                                                                                              const std::string& path) {
      return loadPathFolderFiles(ref, path);
    }).noRetry();

const platform::FutureProviderFamily<AssessmentFileList, std::string> assessmentFolderFilesProvider =
    platform::FutureProviderFamily<AssessmentFileList, std::string>(
        "assessmentFolderFilesProvider",
        [](platform::Ref& ref, const std::string& key) { return loadAssessmentFolderFiles(ref, key); })
        .noRetry();

// Starts with no folder, and without autoDispose the value outlasts the screen that set it.
const platform::StateProvider<std::optional<std::string>> currentFilesFolderProvider =
    platform::StateProvider<std::optional<std::string>>("currentFilesFolderProvider",
                                                        [](platform::Ref&) { return std::optional<std::string>(); });

const platform::StateProvider<std::optional<FilesPreviewState>> filesPreviewProvider =
    platform::StateProvider<std::optional<FilesPreviewState>>(
        "filesPreviewProvider", [](platform::Ref&) { return std::optional<FilesPreviewState>(); });

}  // namespace tessarel
