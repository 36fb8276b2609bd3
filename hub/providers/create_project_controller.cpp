/*
 * Creates a project on the server and then uploads and registers its attachments, as one flow that
 * can be resumed after a failure. submit() copies the draft, hands it to createProjectFlow, and
 * lets finishing() turn the outcome into a project or a notice for the dialog. The flow and the
 * controller share one Progress object: the steps record in it what the server has already taken,
 * so a retry passes over that work. Its running flag is raised by submit(), lowered by the flow,
 * and blocks picks and further submits in between.
 */
#include "hub/providers/create_project_controller.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "hub/providers/project_notifier.h"
#include "hub/src/cadix_project_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/file_upload_service.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Progress = CreateProjectController::Progress;
using Project = CreateProjectController::Project;

std::string createProjectTrimmed(const std::string& text) { return std::string(tessarel::trimText(text)); }

std::string createProjectFileKey(const tessarel::PlatformFile& file) { return file.path().value_or(file.name()); }

// Registers one stored file with the project; counts it as registered once the server took it, so that a later
// failure of the index request does not send it again.
Future<std::optional<std::string>> createProjectRegistering(Client client, std::shared_ptr<Progress> progress,
                                                            std::string projectId, std::string key,
                                                            tessarel::UploadedFileData data) {
  // Falls back to an empty id both when there is no stored object and when the object has no id.
  const std::string objectId = data.s3Object ? data.s3Object->id.value_or("") : std::string();
  const CadixProjectApi api(std::move(client));
  Future<std::optional<std::string>> posting = data.contentType.starts_with("image/")
                                                   ? api.createProjectImage(projectId, data.name, objectId)
                                                   : api.createProjectFile(projectId, data.name, objectId);
  // If this await throws, the count below stays as it was and the next submit sends the file
  // again.
  std::optional<std::string> id = co_await posting;
  ++progress->registered[key];
  co_return id;
}

// The content type is derived from the name's extension alone; a name without one is looked up as
// "". Key and name are read first because the file is moved into the upload further down.
Future<void> createProjectUploading(Client client, std::shared_ptr<Progress> progress, std::string projectId,
                                    tessarel::PlatformFile file) {
  const std::string key = createProjectFileKey(file);
  const std::string name = file.name();
  const std::string contentType =
      tessarel::BaseUploadService::getContentType(tessarel::PlatformFileNameParts::extension(name).value_or(""));
  // Captures copies of the shared pointers and strings, so the callback does not depend on this
  // function's locals when the upload service calls it.
  tessarel::RegisterUploadedFile registerFile = [client, progress, projectId, key](tessarel::UploadedFileData data) {
    return createProjectRegistering(client, progress, projectId, key, std::move(data));
  };
  Future<std::optional<std::string>> uploading = tessarel::FileUploadService::uploadAndIndexFile(
      projectId, client, true, std::move(file), std::move(registerFile), contentType);
  (void)co_await uploading;
}

// Runs in two stages, each resumable: the project is created only while progress->created is null,
// then the attachments go up one at a time. The draft is this coroutine's own copy, so moving
// files out of it leaves the controller's draft complete for a retry.
Future<Project> createProjectSteps(platform::Ref ref, std::shared_ptr<Progress> progress, CreateProjectDraft draft) {
  if (!progress->created) {
    // A description of only blanks becomes an empty string here and is then passed as none.
    const std::string description = createProjectTrimmed(draft.description);
    Future<Project> creating =
        ref.container()
            .notifier(projectProvider)
            .createProject(createProjectTrimmed(draft.name),
                           description.empty() ? std::nullopt : std::optional(description), draft.status);
    // Assigned only after the await succeeds, so a failed creation leaves null and the next submit
    // tries again.
    progress->created = co_await creating;
  }
  const Project project = progress->created;
  const std::string projectId = project->id.value_or("");
  if (!draft.attachments.empty()) {
    Future<Client> reading = ref.future(tessarel::httpClientProvider);
    const Client client = co_await reading;
    // Files already registered by an earlier submit are passed over, as often as they were registered.
    std::map<std::string, int> passed = progress->registered;
    // The passed map is a copy, so counting down here leaves progress->registered intact. With
    // "/a.pdf" attached twice and registered once, the first round finds 1, lowers it to 0 and
    // skips; the second finds 0 and uploads, which raises the registered count to 2. An unknown
    // key is inserted as 0 and therefore uploaded.
    for (tessarel::PlatformFile& file : draft.attachments) {
      if (int& left = passed[createProjectFileKey(file)]; left > 0) {
        --left;
        continue;
      }
      Future<void> uploading = createProjectUploading(client, progress, projectId, std::move(file));
      co_await uploading;
    }
  }
  co_return project;
}

// Wraps the steps so that the running flag is lowered on success, failure and cancellation alike.
// The failure is fetched as a value first, then raised again for whoever awaits the flow.
Future<Project> createProjectFlow(platform::Ref ref, std::shared_ptr<Progress> progress, CreateProjectDraft draft) {
  Future<Project> steps = createProjectSteps(std::move(ref), progress, std::move(draft));
  const std::exception_ptr failure = co_await platform::failureOf(steps, platform::Cancellation::returned);
  // Has to come before the rethrow and the return: finishing() announces the change once this flow
  // has ended, and a dialog built then must find the controller idle.
  progress->running = false;
  if (failure) {
    if (!platform::isCancellation(failure)) tessarel::logError(CreateProjectController::failureText(failure));
    std::rethrow_exception(failure);
  }
  co_return steps.get();
}

}  // namespace

const platform::NotifierProvider<CreateProjectController> createProjectControllerProvider =
    platform::NotifierProvider<CreateProjectController>("createProjectControllerProvider").autoDispose();

// Dropped without a change signal while a submit runs, since that submit already works on its own
// copy of the draft.
void CreateProjectController::setStatus(tessarel::ProcessingStatus status) {
  if (progress_->running) return;
  draft_.status = status;
  changed();
}

// Appends without looking for duplicates; the registered counts rely on repeated files staying
// separate entries.
void CreateProjectController::addAttachments(std::vector<tessarel::PlatformFile> files) {
  if (progress_->running) return;
  for (tessarel::PlatformFile& file : files) draft_.attachments.push_back(std::move(file));
  changed();
}

// An index at or past the end is ignored, which also covers an empty list.
void CreateProjectController::removeAttachment(std::size_t index) {
  if (progress_->running || index >= draft_.attachments.size()) return;
  draft_.attachments.erase(draft_.attachments.begin() + static_cast<std::ptrdiff_t>(index));
  changed();
}

// Trims the name the same way as the creation step does, so a name accepted here is not empty when
// sent.
bool CreateProjectController::accepts() const {
  return !progress_->running && !createProjectTrimmed(draft_.name).empty();
}

bool CreateProjectController::submitting() const { return progress_->running; }

std::string CreateProjectController::failureText(const std::exception_ptr& error) {
  return "Failed to create project: " + tessarel::describeException(error).text;
}

// Awaits the same flow that the caller of submit() receives, but keeps its failure as a value and
// posts it as a notice. The shared self keeps the controller alive until the final changed().
Future<void> CreateProjectController::finishing(std::shared_ptr<CreateProjectController> self, Future<Project> flow) {
  const std::exception_ptr failure = co_await platform::failureOf(flow, platform::Cancellation::returned);
  if (!failure) {
    self->done_ = flow.get();
  } else if (!platform::isCancellation(failure)) {
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::error, .text = failureText(failure)});
  }
  self->changed();
}

// A refused submit yields a ready null project, so callers must tell null from a created one.
Future<Project> CreateProjectController::submit() {
  if (!accepts()) return Future<Project>::ready(nullptr);
  // Raised before the flow exists, because the flow is what lowers it; raising it afterwards could
  // overwrite the reset of a flow that had already ended.
  progress_->running = true;
  const std::string what = "creating project \"" + createProjectTrimmed(draft_.name) + "\"";
  // draft_ is copied and progress_ is shared: the inputs survive a failure, while what the steps
  // achieve stays visible to the next submit.
  Future<Project> flow = createProjectFlow(ref(), progress_, draft_);
  platform::SaveScope::application().run(what, flow);
  spawnHeld(finishing(self<CreateProjectController>(), flow));
  changed();
  return flow;
}

}  // namespace cadix
