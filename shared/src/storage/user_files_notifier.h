#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/user_files_api.h"

namespace tessarel {

// One of the signed-in user's file lists for the whole application: loading until the sign-in state is known, empty
// while signed out (no request), loaded for the signed-in user and again whenever the user changes. It follows the
// user-file changes of the change hub (record_kinds::userFile, and the kinds its list names too): a loaded list
// drops a removed file itself, and any other change reads it again. Main loop only; calls made after disposal change
// nothing.
class UserFileListNotifier : public platform::AsyncNotifier<AssessmentFileList>,
                             public std::enable_shared_from_this<UserFileListNotifier> {
 public:
  using Fetch = platform::Future<AssessmentFileList> (UserFilesApi::*)() const;

  [[nodiscard]] platform::Future<AssessmentFileList> build() override;
  // Loading, then the new list, or the error, which is raised again. Not coordinated with a build or another
  // refresh: the last to finish sets the state.
  [[nodiscard]] platform::Future<void> refresh();

  // What a write of user files publishes: the file of that id (removed: it is gone), or with no id the whole
  // collection (an upload, a folder's deletion).
  static void publishFileChange(const platform::Ref& ref, std::string id, bool removed = false);

 protected:
  // `alsoFollowed`: the kinds besides user files whose changes the list follows.
  explicit UserFileListNotifier(Fetch fetch, std::vector<const char*> alsoFollowed = {})
      : fetch_(fetch), alsoFollowed_(std::move(alsoFollowed)) {}

  using Self = std::weak_ptr<UserFileListNotifier>;

  [[nodiscard]] static platform::Future<AssessmentFileList> building(platform::Ref ref, Fetch fetch);
  [[nodiscard]] static platform::Future<AssessmentFileList> fetch(platform::Ref ref, Fetch fetch);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref, Fetch fetch);

 private:
  void followFileChanges(const char* kind);

  Fetch fetch_;
  std::vector<const char*> alsoFollowed_;
};

// The user's library files.
class UserFilesNotifier final : public UserFileListNotifier {
 public:
  UserFilesNotifier() : UserFileListNotifier(&UserFilesApi::list) {}

  // Deletes on the backend, then publishes its removal: every list of user files drops it. A failure is raised
  // and the state stays.
  [[nodiscard]] platform::Future<void> deleteFile(std::shared_ptr<AssessmentFile> file);
  // Lists the files stored under exactly `path` and deletes them one after another, a failed one skipped (logged),
  // then publishes the change; answers how many of how many went. A failed listing is raised and nothing is deleted.
  struct FolderDeletion {
    int deleted = 0;
    int total = 0;
  };
  [[nodiscard]] platform::Future<FolderDeletion> deleteFolder(std::string path);
  struct Uploads {
    int uploaded = 0;
    // The text of the last upload that raised, none when none did.
    std::optional<std::string> lastError;
  };
  // Uploads each file in turn as a user file under `folder`, then publishes the change once. An upload that answers
  // none is logged and not counted; one that raises is logged, its text kept, and the next file goes on.
  [[nodiscard]] platform::Future<Uploads> uploadFiles(std::vector<PlatformFile> files,
                                                      std::optional<std::string> folder);
};

// The user's recordings.
class UserRecordsNotifier final : public UserFileListNotifier {
 public:
  UserRecordsNotifier() : UserFileListNotifier(&UserFilesApi::listRecords, {record_kinds::recording}) {}
};

// The files of every assessment the user can reach.
class UserAssessmentFilesNotifier final : public UserFileListNotifier {
 public:
  UserAssessmentFilesNotifier() : UserFileListNotifier(&UserFilesApi::listAssessmentFiles) {}
};

// Kept for the application's life; a failed build stays an error until refreshed or invalidated.
extern const platform::AsyncNotifierProvider<UserFilesNotifier> userFilesProvider;
extern const platform::AsyncNotifierProvider<UserRecordsNotifier> userRecordsProvider;
extern const platform::AsyncNotifierProvider<UserAssessmentFilesNotifier> userAssessmentFilesProvider;

// Whether the user (by id; none or empty is nobody) holds the owner or admin role on the file. The role's status is
// not looked at.
[[nodiscard]] bool userCanManageFile(const AssessmentFile& file, const std::optional<std::string>& userId);

}  // namespace tessarel
