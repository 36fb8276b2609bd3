/*
 * Runs uploads and deletions in the background and keeps their outcome as notices. Each public
 * method records the work as under way and spawns a coroutine, which calls the notifier of
 * userFilesProvider, waits, clears the record, posts what to tell the user and calls changed().
 * Uploads are only counted, so several may run side by side, while deletions are kept in sets that
 * turn a repeat away.
 */
#include "app/services/assessment_files/user_files_controller.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "app/services/chat/assessment_chat_upload.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_notifier.h"

namespace tessarel {

using platform::Future;

void UserFilesController::upload(std::vector<PlatformFile> files, std::string folder) {
  if (files.empty()) return;
  ++uploads_;
  changed();
  // The coroutine gets a shared pointer to the controller, which keeps the object alive across the
  // wait.
  spawnHeld(uploading(self<UserFilesController>(), std::move(files), std::move(folder)));
}

Future<void> UserFilesController::uploading(Self self, std::vector<PlatformFile> files, std::string folder) {
  Future<UserFilesNotifier::Uploads> uploading =
      self->container().notifier(userFilesProvider).uploadFiles(std::move(files), std::move(folder));
  // The failure comes back as a value instead of being thrown, so the count below goes down on
  // either outcome and uploading() cannot stay true.
  const std::exception_ptr failure = co_await platform::failureOf(uploading, platform::Cancellation::returned);
  --self->uploads_;
  // get() is called only on success; a failure is put into an empty result, so that both go
  // through the same toast rules.
  UserFilesNotifier::Uploads uploads = failure ? UserFilesNotifier::Uploads{} : uploading.get();
  if (failure) uploads.lastError = describeException(failure).text;
  for (const auto& [level, message] :
       assessmentChatUploadToasts(static_cast<std::size_t>(std::max(uploads.uploaded, 0)), uploads.lastError)) {
    self->notices_.post(
        level == ChatNotifyLevel::error ? UserNotificationSeverity::error : UserNotificationSeverity::success, message);
  }
  self->changed();
}

void UserFilesController::deleteFile(std::shared_ptr<AssessmentFile> file) {
  if (!file) return;
  // A file without an id is told apart by its object.
  std::string key = file->id ? *file->id : std::to_string(reinterpret_cast<std::uintptr_t>(file.get()));
  // The key stays in the set until the deletion ends, so a second press meanwhile does nothing and
  // a press after a failure tries again.
  if (!deletingFiles_.insert(key).second) return;
  spawnHeld(deletingFile(self<UserFilesController>(), std::move(file), std::move(key)));
}

Future<void> UserFilesController::deletingFile(Self self, std::shared_ptr<AssessmentFile> file, std::string key) {
  // The file is moved away here, which is why the key travels as a parameter of its own.
  Future<void> deleting = self->container().notifier(userFilesProvider).deleteFile(std::move(file));
  const std::exception_ptr failure = co_await platform::failureOf(deleting);
  self->deletingFiles_.erase(key);
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Failed to delete file: " + describeException(failure).text);
  } else {
    self->notices_.post(UserNotificationSeverity::success, "File deleted.");
  }
  self->changed();
}

void UserFilesController::deleteFolder(std::string name) {
  if (!deletingFolders_.insert(name).second) return;
  spawnHeld(deletingFolder(self<UserFilesController>(), std::move(name)));
}

Future<void> UserFilesController::deletingFolder(Self self, std::string name) {
  // The name is passed without a move, as it is still needed to clear the set and to word the
  // notices.
  Future<UserFilesNotifier::FolderDeletion> deleting = self->container().notifier(userFilesProvider).deleteFolder(name);
  const std::exception_ptr failure = co_await platform::failureOf(deleting, platform::Cancellation::returned);
  self->deletingFolders_.erase(name);
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Failed to delete folder: " + describeException(failure).text);
  } else if (const UserFilesNotifier::FolderDeletion deletion = deleting.get(); deletion.deleted < deletion.total) {
    // Some of its files are left: the folder is still there.
    self->notices_.post(UserNotificationSeverity::error, "Deleted " + std::to_string(deletion.deleted) + " of " +
                                                             std::to_string(deletion.total) + " files in folder \"" +
                                                             name + "\".");
  } else {
    self->deletedFolders_.post(name);
    self->notices_.post(UserNotificationSeverity::success, "Folder \"" + name + "\" deleted.");
  }
  // Comes after the posts, so that a listener that takes the notices on this change finds them.
  self->changed();
}

const platform::NotifierProvider<UserFilesController> userFilesControllerProvider =
    platform::NotifierProvider<UserFilesController>("userFilesControllerProvider").autoDispose();

}  // namespace tessarel
