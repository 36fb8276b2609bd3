#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"
#include "shared/src/storage/user_files_api.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace tessarel {

// The file library's container of assessment-linked files.
inline constexpr const char* kAssessmentsFolderName = "Assessments";

// The library's top level: deriveUserFileFolders with the "Assessments" container.
[[nodiscard]] std::vector<FolderItem> deriveUserFolders(const AssessmentFileList& files);
// One browser entry per file, in list order, without owner or custom id.
[[nodiscard]] std::vector<FilesEntry> userFileEntries(const AssessmentFileList& files);
// A sorted copy, newest first, undated files last; the input is left alone.
[[nodiscard]] AssessmentFileList sortAssessmentFiles(AssessmentFileList files);

// Each follows the user's file list (userFilesProvider): recomputed when it is refreshed, its failure passed on as
// it is. Disposed when unwatched.
[[nodiscard]] platform::Future<std::vector<FolderItem>> loadUserFolders(platform::Ref ref);
[[nodiscard]] platform::Future<std::vector<FolderItem>> loadAssessmentSubFolders(platform::Ref ref);
[[nodiscard]] platform::Future<AssessmentFileList> loadPathFolderFiles(platform::Ref ref, std::string path);
[[nodiscard]] platform::Future<AssessmentFileList> loadAssessmentFolderFiles(platform::Ref ref, std::string key);

extern const platform::FutureProvider<std::vector<FolderItem>> foldersProvider;
extern const platform::FutureProvider<std::vector<FolderItem>> assessmentSubFoldersProvider;
extern const platform::FutureProviderFamily<AssessmentFileList, std::string> folderFilesProvider;
extern const platform::FutureProviderFamily<AssessmentFileList, std::string> assessmentFolderFilesProvider;

// The library screen's in-panel preview: the file and the 0-based page it opens at.
struct FilesPreviewState {
  std::shared_ptr<AssessmentFile> file;
  std::int64_t pageIndex = 0;
};

// Kept alive: the library screen and the files chat adapter write them. The folder path the library shows, or none.
extern const platform::StateProvider<std::optional<std::string>> currentFilesFolderProvider;
// Setting it opens the preview; none shows no preview.
extern const platform::StateProvider<std::optional<FilesPreviewState>> filesPreviewProvider;

}  // namespace tessarel
