/*
 * Keeps the user's file lists loaded and in step with changes, and runs the uploads and deletions
 * that cause those changes. build() subscribes to change kinds and fetches once the user is known;
 * an upload or deletion talks to the backend and then publishes a change, which subscribed lists
 * answer by dropping an entry or loading again. The actions do not edit list state themselves, so
 * one that skipped publishFileChange would leave the lists stale. The asynchronous work holds a
 * Ref and, where it sets state, a weak pointer to the notifier.
 */
#include "shared/src/storage/user_files_notifier.h"

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/storage/file_upload_service.h"

namespace tessarel {
namespace {

using platform::AsyncValue;
using platform::Future;
using Client = std::shared_ptr<HttpClientWrapper>;

Future<Client> readClient(platform::Ref ref) {
  Future<Client> reading = ref.future(httpClientProvider);
  Client client = co_await reading;
  co_return client;
}

}  // namespace

Future<AssessmentFileList> UserFileListNotifier::build() {
  // Subscribing comes before the fetch, so that a change published while the list is loading is
  // noticed and leads to a fresh read.
  followFileChanges(record_kinds::userFile);
  for (const char* kind : alsoFollowed_) followFileChanges(kind);
  return building(ref(), fetch_);
}

void UserFileListNotifier::followFileChanges(const char* kind) {
  // The weak pointer keeps the subscription from prolonging the notifier's life; once the notifier
  // is destroyed or unmounted, the callback does nothing.
  platform::followChanges(ref(), kind, [self = weak_from_this()](const platform::RecordChange& change) {
    auto notifier = self.lock();
    if (!notifier || !notifier->mounted()) return;
    const AssessmentFileList* current = notifier->state().value();
    // A loaded list drops a removed file itself; any other change, or a list still loading (whose answer may hold
    // the file), is read again.
    if (change.removed && !change.wholeKind() && current && !notifier->state().isLoading()) {
      // `current` points into the live state, so the list is copied, edited and then set as a new
      // value. A list with the ids 7, 8 and 9 that hears of the removal of 8 shows 7 and 9 without
      // a request.
      AssessmentFileList remaining = *current;
      std::erase_if(remaining,
                    [&change](const std::shared_ptr<AssessmentFile>& held) { return held && held->id == change.id; });
      notifier->setState(AsyncValue<AssessmentFileList>::data(std::move(remaining)));
      return;
    }
    notifier->ref().invalidateSelf();
  });
}

// A single deletion passes the file's id with `removed` set, which lets loaded lists drop just
// that entry. Uploads and folder deletions pass an empty id to announce a whole batch. An
// unmounted ref publishes nothing.
void UserFileListNotifier::publishFileChange(const platform::Ref& ref, std::string id, bool removed) {
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::userFile, std::move(id), removed});
}

Future<AssessmentFileList> UserFileListNotifier::building(platform::Ref ref, Fetch fetch) {
  // While a session is restored the user is not known yet: the list stays loading rather than showing as empty.
  Future<std::optional<std::string>> waiting = authControllerSeam().waitForSignedInUserId(ref);
  const std::optional<std::string> userId = co_await waiting;
  // Being signed out is a normal result, an empty list, and no request is sent for it.
  if (!userId) co_return AssessmentFileList{};
  Future<AssessmentFileList> fetching = UserFileListNotifier::fetch(ref, fetch);
  co_return co_await fetching;
}

Future<void> UserFileListNotifier::refresh() { return refreshing(weak_from_this(), ref(), fetch_); }

Future<AssessmentFileList> UserFileListNotifier::fetch(platform::Ref ref, Fetch fetch) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  const UserFilesApi api(client);
  // `fetch` is a pointer to a const UserFilesApi method, so this one coroutine serves different
  // lists: &UserFilesApi::listRecords would request "/go-api/user/records". `api` is a local of
  // the coroutine and stays valid across the wait.
  Future<AssessmentFileList> fetching = (api.*fetch)();
  AssessmentFileList files = co_await fetching;
  co_return files;
}

// The notifier is locked anew for each state change and not held during the request, so it may go
// away meanwhile. Its state is then left alone, but a failure still reaches the caller of
// refresh().
Future<void> UserFileListNotifier::refreshing(Self self, platform::Ref ref, Fetch fetch) {
  if (auto notifier = self.lock()) notifier->setState(AsyncValue<AssessmentFileList>::loading());
  Future<void> attempt = [](Self self, platform::Ref ref, Fetch fetch) -> Future<void> {
    Future<AssessmentFileList> fetching = UserFileListNotifier::fetch(ref, fetch);
    AssessmentFileList files = co_await fetching;
    if (auto notifier = self.lock()) notifier->setState(AsyncValue<AssessmentFileList>::data(std::move(files)));
  }(self, std::move(ref), std::move(fetch));
  // Cancellation::returned makes a cancellation come back like other failures, so that it too
  // replaces the loading state set above.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = self.lock()) notifier->setState(AsyncValue<AssessmentFileList>::error({failure, {}}));
  std::rethrow_exception(failure);
}

namespace {

Future<void> deleting(platform::Ref ref, std::shared_ptr<AssessmentFile> file) {
  // Signed in, or nothing is sent.
  Future<Client> reading = readClient(ref);
  (void)co_await reading;
  const std::optional<std::string> id = file->id;
  Future<void> removing = UserFilesApi::delete_(id.value_or(""));
  // A failed request throws here and skips the publishing below, so the lists keep a file that was
  // not deleted.
  co_await removing;
  // Every list, counter and picker of the user's files drops it.
  UserFilesNotifier::publishFileChange(ref, id.value_or(""), true);
}

// Files go up one after another, and a failure does not stop the rest. If the first of three
// throws, the second yields no id and the third yields one, `uploaded` is 1, `lastError` holds the
// first one's text and the second leaves only a warning in the log. When several throw, the last
// text stays.
Future<UserFilesNotifier::Uploads> uploading(platform::Ref ref, std::vector<PlatformFile> files,
                                             std::optional<std::string> folder) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  UserFilesNotifier::Uploads result;
  for (const PlatformFile& file : files) {
    Future<std::optional<std::string>> upload = FileUploadService::uploadUserFile(client, file, folder);
    if (const std::exception_ptr failure = co_await platform::failureOf(upload, platform::Cancellation::returned)) {
      result.lastError = describeException(failure).text;
      logError("UserFilesNotifier: error uploading " + file.name() + ": " + *result.lastError);
    } else if (upload.get()) {
      ++result.uploaded;
    } else {
      logWarning("UserFilesNotifier: upload failed for " + file.name());
    }
  }
  // Published once after the loop, so the lists react once per batch and not once per file;
  // without a successful upload there is nothing to announce.
  if (result.uploaded > 0) UserFilesNotifier::publishFileChange(ref, {});
  co_return result;
}

// A failed listing ends the call before anything is deleted. After that a failed deletion is
// logged and skipped: with five files of which two fail, the result is total 5 and deleted 3, and
// one change is published. The caller learns of a partial deletion by comparing the two numbers.
Future<UserFilesNotifier::FolderDeletion> deletingFolder(platform::Ref ref, std::string path) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  Future<AssessmentFileList> listing = UserFilesApi(client).listFolder(path);
  const AssessmentFileList files = co_await listing;
  UserFilesNotifier::FolderDeletion result{.total = static_cast<int>(files.size())};
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    const std::string id = file && file->id ? *file->id : std::string();
    Future<void> removing = UserFilesApi::delete_(id);
    if (co_await platform::failureOf(removing, platform::Cancellation::returned)) {
      logWarning("UserFilesNotifier: failed to delete file " + id + " of folder " + path);
    } else {
      ++result.deleted;
    }
  }
  if (result.deleted > 0) UserFilesNotifier::publishFileChange(ref, {});
  co_return result;
}

}  // namespace

Future<UserFilesNotifier::FolderDeletion> UserFilesNotifier::deleteFolder(std::string path) {
  return deletingFolder(ref(), std::move(path));
}

Future<void> UserFilesNotifier::deleteFile(std::shared_ptr<AssessmentFile> file) {
  return deleting(ref(), std::move(file));
}

Future<UserFilesNotifier::Uploads> UserFilesNotifier::uploadFiles(std::vector<PlatformFile> files,
                                                                  std::optional<std::string> folder) {
  // An empty selection is answered at once, without waiting for a client.
  if (files.empty()) return Future<Uploads>::ready(Uploads{});
  return uploading(ref(), std::move(files), std::move(folder));
}

// The user and the role must match in the same entry: a user who has some other role on a file
// that someone else owns gets false. Null entries and entries without a user or role are passed
// over, and an empty user id is turned away first so that it cannot equal an empty id in an entry.
bool userCanManageFile(const AssessmentFile& file, const std::optional<std::string>& userId) {
  if (!userId || userId->empty()) return false;
  return std::any_of(file.userRoles.begin(), file.userRoles.end(), [&userId](const std::shared_ptr<UserRole>& role) {
    return role && role->user && role->user->id == *userId && role->role &&
           (*role->role == Role::owner || *role->role == Role::admin);
  });
}

// The list requests already run under a retry rule inside UserFilesApi, so a retry by the provider
// would multiply their attempts. The same holds for the two providers below.
const platform::AsyncNotifierProvider<UserFilesNotifier> userFilesProvider =
    platform::AsyncNotifierProvider<UserFilesNotifier>("userFilesProvider").noRetry();

const platform::AsyncNotifierProvider<UserRecordsNotifier> userRecordsProvider =
    platform::AsyncNotifierProvider<UserRecordsNotifier>("userRecordsProvider").noRetry();

const platform::AsyncNotifierProvider<UserAssessmentFilesNotifier> userAssessmentFilesProvider =
    platform::AsyncNotifierProvider<UserAssessmentFilesNotifier>("userAssessmentFilesProvider").noRetry();

}  // namespace tessarel
