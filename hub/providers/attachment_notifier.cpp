/*
 * Loads, extends and trims the attachment lists of an issue and of a daily log over HTTP. The
 * public methods only collect their inputs and pass them, with a weak pointer to the notifier, to
 * static coroutines that get the client, await the server and then edit the held list through
 * publishAccepted. Uploads take a longer path: the upload service calls back into registering,
 * which creates the server record and updates the list, and adding tells the rest of the
 * application once the whole upload has returned an id. Because the local edits come after the
 * awaited request, a request that throws leaves the list untouched.
 */
#include "hub/providers/attachment_notifier.h"

#include <algorithm>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/held_list.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/project_files_notifier.h"
#include "hub/src/cadix_attachment_api.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/storage/file_upload_service.h"
#include "shared/src/storage/user_files_notifier.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using File = std::shared_ptr<tessarel::AssessmentFile>;

Future<Client> clientOf(const platform::Ref& ref) { return ref.future(tessarel::httpClientProvider); }

// Stores the file by its content hash, registers it through `registerFile` and has it indexed. False when the
// registration gave no id, which is only logged under `owner`.
Future<bool> uploadAndRegister(Client client, tessarel::PlatformFile file, tessarel::RegisterUploadedFile registerFile,
                               std::string owner) {
  // Copied first, because the file is moved into the upload and the warning still needs its name
  // afterwards.
  const std::string name = file.name();
  Future<std::optional<std::string>> uploading = tessarel::FileUploadService::uploadAndIndexFile(
      std::nullopt, std::move(client), false, std::move(file), std::move(registerFile));
  // A missing id is an ordinary result here and becomes false; an exception from the upload passes
  // through to the caller instead.
  const std::optional<std::string> id = co_await uploading;
  if (!id) tessarel::logWarning(owner + ": upload failed for " + name);
  co_return id.has_value();
}

// The issue's held detail gains the new file in place, without a new state: its views read the list when they
// next rebuild. A detail in error reloads rather than failing a file the server already holds.
void addToHeldDetail(platform::ProviderContainer& container, const std::string& issueId, const File& file) {
  const auto& detail = container.read(issueDetailProvider(issueId));
  // An error with a reload already under way is not invalidated again; it falls through to the
  // loading check below.
  if (detail.hasError() && !detail.isLoading()) {
    container.invalidate(issueDetailProvider(issueId));
    return;
  }
  // Covers a detail still loading, one with no value and one whose value is null. The order
  // matters, since each test makes the next dereference valid.
  if (detail.isLoading() || !detail.value() || !*detail.value()) return;
  (*detail.value())->attachments.push_back(file);
}

// Gives no id both for a null file and for a file without one, so callers need no null check of
// their own.
std::optional<std::string> fileIdOf(const File& file) { return file ? file->id : std::nullopt; }

// An issue's attachments changed: the project's files follow (its held detail takes the change in place).
void publishIssueAttachments(platform::ProviderContainer& container, const std::string& issueId) {
  // The change carries the issue's id, not the file's, although its kind is attachment.
  platform::publishChange(container, {record_kind::attachment, issueId});
}

// The list of one owner by the client's call for its kind.
Future<AttachmentList> listed(platform::Ref ref, std::string ownerId,
                              Future<AttachmentList> (CadixAttachmentApi::*list)(std::string) const) {
  // The parameters are taken by value since this coroutine can outlive the caller's arguments
  // across its awaits.
  Future<Client> reading = clientOf(ref);
  Client client = co_await reading;
  // The API object is a temporary that ends with this statement, before the await, so the future
  // it returns must not depend on it.
  Future<AttachmentList> listing = (CadixAttachmentApi(std::move(client)).*list)(std::move(ownerId));
  co_return co_await listing;
}

}  // namespace

Future<AttachmentList> AttachmentNotifier::build() { return load(ref(), issueId_); }

Future<AttachmentList> AttachmentNotifier::load(platform::Ref ref, std::string issueId) {
  return listed(std::move(ref), std::move(issueId), &CadixAttachmentApi::listForIssue);
}

Future<void> AttachmentNotifier::addAttachment(tessarel::PlatformFile file) {
  // The weak pointer keeps a running upload from prolonging the notifier's life, and the copied id
  // means the coroutine never reads a member. The notifier has to be owned by a shared_ptr for
  // weak_from_this to give something that can be locked.
  return adding(weak_from_this(), ref(), issueId_, std::move(file));
}

Future<void> AttachmentNotifier::adding(Self self, platform::Ref ref, std::string issueId,
                                        tessarel::PlatformFile file) {
  Future<Client> reading = clientOf(ref);
  Client client = co_await reading;
  // The lambda is not a coroutine itself. It passes its captures on by value, so registering owns
  // its own copies and does not need the callback to stay alive while it waits.
  tessarel::RegisterUploadedFile registerFile = [self, ref, client, issueId](tessarel::UploadedFileData data) {
    return registering(self, ref, client, issueId, data.registrationBody());
  };
  Future<bool> uploading = uploadAndRegister(client, std::move(file), std::move(registerFile), "AttachmentNotifier");
  const bool registered = co_await uploading;
  // The mounted check is repeated after the await because the provider may have been disposed
  // during the upload; the container is used only past this point.
  if (!registered || !ref.mounted()) co_return;
  ref.container().invalidate(tessarel::userFilesProvider);
  publishIssueAttachments(ref.container(), issueId);
}

Future<std::optional<std::string>> AttachmentNotifier::registering(Self self, platform::Ref ref, Client client,
                                                                   std::string issueId, Json body) {
  // The issue id is copied into the request, not moved, because the held detail is looked up by it
  // after the answer.
  Future<File> posting = CadixAttachmentApi(std::move(client)).createForIssue(issueId, std::move(body));
  File created = co_await posting;
  if (ref.mounted()) addToHeldDetail(ref.container(), issueId, created);
  // The lock gives null once the notifier is gone. The edit captures a local by reference, so it
  // has to run before this coroutine returns.
  publishAccepted(self.lock(), ref, [&created](AttachmentList& list) { list.push_back(created); });
  co_return fileIdOf(created);
}

Future<void> AttachmentNotifier::attachExistingFiles(AttachmentList files) {
  if (files.empty()) return Future<void>::ready();
  return attaching(weak_from_this(), ref(), issueId_, std::move(files));
}

Future<void> AttachmentNotifier::attaching(Self self, platform::Ref ref, std::string issueId, AttachmentList files) {
  std::vector<std::string> ids;
  // Pushes one id per file, keeping order and repeats: files a, b, a send three ids.
  for (const File& file : files) ids.push_back(fileIdOf(file).value_or(""));
  Future<Client> reading = clientOf(ref);
  Client client = co_await reading;
  Future<void> posting = CadixAttachmentApi(std::move(client)).attachExisting(issueId, std::move(ids));
  co_await posting;
  if (ref.mounted()) publishIssueAttachments(ref.container(), issueId);
  publishAccepted(self.lock(), ref, [&files](AttachmentList& list) {
    // Compares against a snapshot, not the growing list. With a held and b, b, a given, a is
    // skipped and both b entries are added, leaving a, b, b.
    const AttachmentList held = list;
    for (const File& file : files) {
      // Matches by id, not by pointer. Two files without an id compare equal, so one already held
      // keeps another from being added.
      const bool attached =
          std::ranges::any_of(held, [&file](const File& entry) { return fileIdOf(entry) == fileIdOf(file); });
      if (!attached) list.push_back(file);
    }
  });
}

Future<void> AttachmentNotifier::removeAttachment(File file) {
  // Only the id travels on, so a different object carrying the same id removes the same entries.
  return removing(weak_from_this(), ref(), issueId_, fileIdOf(file).value_or(""));
}

Future<void> AttachmentNotifier::removing(Self self, platform::Ref ref, std::string issueId, std::string fileId) {
  Future<Client> reading = clientOf(ref);
  Client client = co_await reading;
  Future<void> deleting = CadixAttachmentApi(std::move(client)).removeFromIssue(issueId, fileId);
  co_await deleting;
  // Runs after the server confirmed the delete, and before the change is published, so listeners
  // find the list already trimmed.
  publishAccepted(self.lock(), ref, [&fileId](AttachmentList& list) { dropEveryWithId(list, fileId); });
  if (ref.mounted()) publishIssueAttachments(ref.container(), issueId);
}

Future<AttachmentList> DailyLogAttachmentNotifier::build() { return load(ref(), dailyLogId_); }

Future<AttachmentList> DailyLogAttachmentNotifier::load(platform::Ref ref, std::string dailyLogId) {
  // The member function chosen here is the only difference from loading an issue's list.
  return listed(std::move(ref), std::move(dailyLogId), &CadixAttachmentApi::listForDailyLog);
}

Future<void> DailyLogAttachmentNotifier::addAttachment(tessarel::PlatformFile file, std::string projectId) {
  return adding(weak_from_this(), ref(), dailyLogId_, std::move(file), std::move(projectId));
}

Future<void> DailyLogAttachmentNotifier::adding(Self self, platform::Ref ref, std::string dailyLogId,
                                                tessarel::PlatformFile file, std::string projectId) {
  Future<Client> reading = clientOf(ref);
  Client client = co_await reading;
  tessarel::RegisterUploadedFile registerFile = [self, ref, client, dailyLogId](tessarel::UploadedFileData data) {
    return registering(self, ref, client, dailyLogId, data.registrationBody());
  };
  Future<bool> uploading =
      uploadAndRegister(client, std::move(file), std::move(registerFile), "DailyLogAttachmentNotifier");
  const bool registered = co_await uploading;
  // Same two exits as for an issue: no id, or a provider disposed meanwhile, and nothing is
  // announced.
  if (!registered || !ref.mounted()) co_return;
  ref.container().invalidate(tessarel::userFilesProvider);
  // The log's attachments: the diary's entries and the project's files follow.
  platform::publishChange(ref.container(), {record_kind::dailyLog, dailyLogId});
  platform::publishChange(ref.container(), {record_kind::attachment, dailyLogId});
}

Future<std::optional<std::string>> DailyLogAttachmentNotifier::registering(Self self, platform::Ref ref, Client client,
                                                                           std::string dailyLogId, Json body) {
  // The log id can be moved here, as nothing below needs it; a log has no held detail to update.
  Future<File> posting =
      CadixAttachmentApi(std::move(client)).createForDailyLog(std::move(dailyLogId), std::move(body));
  File created = co_await posting;
  publishAccepted(self.lock(), ref, [&created](AttachmentList& list) { list.push_back(created); });
  co_return fileIdOf(created);
}

Future<void> DailyLogAttachmentNotifier::removeAttachment(File file, std::string projectId) {
  return removing(weak_from_this(), ref(), dailyLogId_, fileIdOf(file).value_or(""), std::move(projectId));
}

Future<void> DailyLogAttachmentNotifier::removing(Self self, platform::Ref ref, std::string dailyLogId,
                                                  std::string fileId, std::string projectId) {
  Future<Client> reading = clientOf(ref);
  Client client = co_await reading;
  Future<void> deleting = CadixAttachmentApi(std::move(client)).removeFromDailyLog(dailyLogId, fileId);
  co_await deleting;
  publishAccepted(self.lock(), ref, [&fileId](AttachmentList& list) { dropEveryWithId(list, fileId); });
  // The list edit above does not wait for this check; only the announcements through the container
  // do.
  if (!ref.mounted()) co_return;
  platform::publishChange(ref.container(), {record_kind::dailyLog, dailyLogId});
  platform::publishChange(ref.container(), {record_kind::attachment, dailyLogId});
}

// Members outlive their views, so an upload that ends after its view closed still finds a list to
// extend.
const platform::AsyncNotifierProviderFamily<AttachmentNotifier, std::string> attachmentProvider =
    platform::AsyncNotifierProviderFamily<AttachmentNotifier, std::string>("attachmentProvider").autoDispose(false);

// A family of its own, so an issue and a daily log with the same id text keep separate lists.
const platform::AsyncNotifierProviderFamily<DailyLogAttachmentNotifier, std::string> dailyLogAttachmentProvider =
    platform::AsyncNotifierProviderFamily<DailyLogAttachmentNotifier, std::string>("dailyLogAttachmentProvider")
        .autoDispose(false);

}  // namespace cadix
