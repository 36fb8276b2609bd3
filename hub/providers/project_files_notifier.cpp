/*
 * Loads one project's files, keeps them sorted by display name and runs the two writes that add
 * files. The public calls copy the project id and the ref into static coroutines, so the work does
 * not need the notifier to stay alive. Coroutines that change the list also carry a weak pointer,
 * locked again at each state change. build and refresh share load, and attaching ends in the same
 * reload as refresh, while adding a file leaves the list alone.
 */
#include "hub/providers/project_files_notifier.h"

#include <exception>
#include <optional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_project_files_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/file_upload_service.h"
#include "shared/src/storage/user_files_notifier.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Rows = ProjectFilesNotifier::Rows;
using RowsValue = platform::AsyncValue<Rows>;

// Null when the notifier is gone, or still held somewhere but no longer mounted. The returned
// pointer keeps it alive for the caller's if statement, so setState cannot run on a destroyed
// object.
std::shared_ptr<ProjectFilesNotifier> mountedOf(const std::weak_ptr<ProjectFilesNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

// The text after the name's last "." (none without one), by the shared extension table.
std::string contentTypeOf(const std::string& name) {
  return tessarel::BaseUploadService::getContentType(tessarel::PlatformFileNameParts::extension(name).value_or(""));
}

Future<std::optional<std::string>> registerOnProject(Client client, std::string projectId,
                                                     tessarel::UploadedFileData data) {
  // The temporary API object is destroyed at the end of this statement, before the wait below, so
  // the returned future must not depend on it.
  Future<std::optional<std::string>> posting =
      CadixProjectFilesApi(std::move(client), std::move(projectId)).registerFile(projectFileRegisterBody(data));
  co_return co_await posting;
}

}  // namespace

Future<Rows> ProjectFilesNotifier::build() {
  // The project's files hold the attachments of its issues and daily logs.
  platform::rebuildOnChange(ref(), record_kind::projectFile);
  platform::rebuildOnChange(ref(), record_kind::attachment);
  return load(ref(), projectId_);
}

// Touches no notifier state, which lets build return its result directly and lets reloading turn
// the same result into loading, data or error.
Future<Rows> ProjectFilesNotifier::load(platform::Ref ref, std::string projectId) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  Future<Rows> listing = CadixProjectFilesApi(std::move(client), std::move(projectId)).list();
  Rows rows = co_await listing;
  sortByDisplayName(rows);
  co_return rows;
}

Future<void> ProjectFilesNotifier::refresh() { return reloading(weak_from_this(), ref(), projectId_); }

Future<void> ProjectFilesNotifier::reloading(Self self, platform::Ref ref, std::string projectId) {
  if (auto notifier = mountedOf(self)) notifier->setState(RowsValue::loading());
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine frame. Captures would live in the closure, which is destroyed at the end of this
  // statement while the coroutine may still be waiting.
  Future<void> attempt = [](Self self, platform::Ref ref, std::string projectId) -> Future<void> {
    Future<Rows> loading = load(ref, std::move(projectId));
    Rows rows = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(RowsValue::data(std::move(rows)));
  }(self, std::move(ref), std::move(projectId));
  // The failure comes back as a value instead of being thrown, so it can become the error state
  // and the reload's own future still completes normally.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = mountedOf(self)) notifier->setState(RowsValue::error({failure, {}}));
}

Future<void> ProjectFilesNotifier::addFile(tessarel::PlatformFile file) {
  return adding(ref(), projectId_, std::move(file));
}

Future<void> ProjectFilesNotifier::adding(platform::Ref ref, std::string projectId, tessarel::PlatformFile file) {
  // Copied out first because the file is moved into the upload below, while the name is still
  // needed for the content type and the log line.
  const std::string name = file.name();
  const std::string contentType = contentTypeOf(name);
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  // Holds its own copies of the client and the id, since it is called later, from within the
  // upload.
  tessarel::RegisterUploadedFile registerFile = [client, projectId](tessarel::UploadedFileData data) {
    return registerOnProject(client, projectId, std::move(data));
  };
  Future<std::optional<std::string>> uploading = tessarel::FileUploadService::uploadAndIndexFile(
      projectId, client, false, std::move(file), std::move(registerFile), contentType);
  const std::optional<std::string> id = co_await uploading;
  // The future completes normally here as well, so a caller learns of a missing id only from the
  // log. A thrown upload error does reach the caller.
  if (!id) {
    tessarel::logWarning("ProjectFilesNotifier: upload failed for " + name);
    co_return;
  }
  if (ref.mounted()) ref.container().invalidate(tessarel::userFilesProvider);
}

Future<void> ProjectFilesNotifier::attachExistingFiles(std::vector<std::shared_ptr<tessarel::AssessmentFile>> files) {
  if (files.empty()) return Future<void>::ready();
  std::vector<std::string> ids;
  // A null file or one without an id adds an empty string, so ids keeps one entry per file in the
  // same order: a1, null, b2 gives "a1", "", "b2".
  for (const auto& file : files) ids.push_back(file ? file->id.value_or("") : std::string());
  return attaching(weak_from_this(), ref(), projectId_, std::move(ids));
}

Future<void> ProjectFilesNotifier::attaching(Self self, platform::Ref ref, std::string projectId,
                                             std::vector<std::string> ids) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  // The project id is copied, not moved, because the reload below needs it again.
  Future<void> posting = CadixProjectFilesApi(std::move(client), projectId).attachExisting(std::move(ids));
  co_await posting;
  if (!ref.mounted()) co_return;
  ref.container().invalidate(tessarel::userFilesProvider);
  // A failed reload ends in the list's error state and does not fail this future. Only reading the
  // client or posting the ids can do that.
  Future<void> refreshing = reloading(std::move(self), ref, std::move(projectId));
  co_await refreshing;
}

const platform::AsyncNotifierProviderFamily<ProjectFilesNotifier, std::string> projectFilesProvider =
    platform::AsyncNotifierProviderFamily<ProjectFilesNotifier, std::string>("projectFilesProvider").autoDispose(false);

}  // namespace cadix
