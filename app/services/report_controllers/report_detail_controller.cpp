/*
 * Keeps the state of one report's screen and carries out what is asked of it: loading, renaming,
 * starting, converting, downloading, deleting and changing its files. start() makes the first load
 * and reloads on later version changes; a loaded report goes into the shared list and, if its body
 * is not HTML yet, on to conversion. Most actions follow one path: a guard flag is tested and set,
 * changed() is called, and a static coroutine gets the controller and a cancellation token. After
 * its awaits the coroutine checks the token before it writes state_ or posts a notice. Renames
 * differ, as they go through a queue whose work does not depend on the controller.
 */
#include "app/services/report_controllers/report_detail_controller.h"

#include <exception>
#include <utility>

#include "app/core/route_paths.h"
#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/report_format_upgrade.h"
#include "app/services/providers/reports_version_provider.h"
#include "app/services/report_controllers/report_empty_start_rules.h"
#include "app/services/report_controllers/report_files_lane_rules.h"
#include "app/services/report_controllers/report_start_request.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/utils/uploaded_files_text.h"

namespace tessarel {
namespace {

// A missing report and a report without a name both give an empty string, so callers can compare
// titles without testing for null first.
std::string reportDetailControllerTrimmedName(const std::shared_ptr<Report>& report) {
  if (!report || !report->name) return {};
  return std::string(trimText(*report->name));
}

platform::Future<std::shared_ptr<HttpClientWrapper>> clientOf(platform::ProviderContainer& container) {
  return container.future(httpClientProvider);
}

// A closed screen (or a newer call) takes over: the work ends without a word.
void throwIfTakenOver(const platform::CancellationToken& token, const std::exception_ptr& failure) {
  // A cancelled token wins over the outcome of the work, so a real failure that arrives after the
  // screen closed is neither logged nor shown. Callers run this before they touch self, because
  // the controller may be gone once its token is cancelled.
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) throw platform::CancelledError();
}

}  // namespace

// The order of the tests decides the lane. A report without content gets the start view whatever
// its format, and an HTML report shows its body even if conversionFailed is still set from before.
// A report with content in another format counts as pending from the moment it is shown, before
// runConversion has begun.
ReportLane reportLaneFor(const ReportDetailState& state) {
  if (state.isLoading) return ReportLane::loading;
  if (!state.report) return ReportLane::status;
  if (!state.report->hasContent()) return ReportLane::startView;
  if (state.report->contentFormat == ContentFormat::html) return ReportLane::body;
  return state.conversionFailed ? ReportLane::conversionFailed : ReportLane::conversionPending;
}

// A load that found no report clears loadError and so falls back to the not-found text, while a
// failed load has set its own text.
std::string reportStatusText(const ReportDetailState& state) { return state.loadError.value_or(kReportNotFoundText); }

// For id "42" the key is "report:42". The start prompt is dispatched under this key and
// convertIfNeeded looks up streaming under it, so both must build it here; with differing keys a
// conversion could start while the agent is still writing.
std::string reportSessionKey(const std::string& reportId) { return "report:" + reportId; }

const platform::NotifierProviderFamily<ReportDetailController, std::string> reportDetailControllerProvider(
    "reportDetailControllerProvider");

ReportDetailController::ReportDetailController(std::string reportId)
    : reportId_(std::move(reportId)), renamed_(std::make_shared<std::optional<Report>>()) {}

// Saving here relies on a queue that already exists, which startEditingName sees to. submitName
// clears isEditingName before it saves, so a title already handed over is not put in the queue a
// second time. A blank or unchanged title is dropped by nameToSave.
ReportDetailController::~ReportDetailController() {
  // A title being typed is saved as a focus loss saves it.
  if (!state_.isEditingName || !renames_) return;
  if (std::optional<std::string> name = nameToSave()) renames_->put(reportId_, std::move(*name));
}

// Creates the queue on first use. Its save function captures a container ref and the shared
// renamed_ slot instead of this, so a rename still running after the controller is destroyed
// touches no dead object.
ReportDetailController::RenameQueue& ReportDetailController::renames() {
  if (!renames_) {
    renames_ = RenameQueue::create(
        [ref = container().read(platform::containerRefProvider), renamed = renamed_](std::string id, std::string name) {
          return saveName(ref, std::move(id), std::move(name), renamed);
        },
        {.name = "report name", .describe = [](const std::string& id) { return "of report " + id; }});
  }
  return *renames_;
}

// Shows a report the caller already has while the first load is still under way. Once a load has
// ended or a report is present the call does nothing, so an older copy cannot replace a loaded
// one. It neither updates the list nor starts a conversion; runLoad does both when the fresh
// report arrives.
void ReportDetailController::showHandedOver(std::shared_ptr<Report> initial) {
  if (!initial || state_.report || !state_.isLoading) return;
  state_.nameText = reportDetailControllerTrimmedName(initial);
  state_.report = std::move(initial);
  state_.isLoading = false;
  changed();
}

// Both sides are trimmed before they are compared. With the stored name " Site A" and the typed
// text "Site A " both become "Site A", and nothing is saved. Blank text gives no name either, so a
// title cannot be erased this way.
std::optional<std::string> ReportDetailController::nameToSave() const {
  std::string name(trimText(state_.nameText));
  if (name.empty() || name == reportDetailControllerTrimmedName(state_.report)) return std::nullopt;
  return name;
}

// A second call returns at once, which keeps a single version listener and a single first load.
// Reloads from the listener pass true, so a title being typed survives them.
void ReportDetailController::start() {
  if (std::exchange(started_, true)) return;
  versionWatch_ = container().listen(reportsVersionProvider,
                                     [this](const int*, const int&) { platform::spawn(scope(), loadReport(true)); });
  platform::spawn(scope(), loadReport());
}

void ReportDetailController::postNotice(UserNotificationSeverity severity, std::string text) {
  notices_.post(severity, std::move(text));
  changed();
}

void ReportDetailController::putIntoList(const std::shared_ptr<Report>& report) {
  container().notifier(reportControllerProvider).applyReportUpdate(report);
}

// Takes a new generation number for this load, which makes results of earlier loads stale.
// isLoading is not set again, so a reload leaves the present lane on screen until its answer
// comes.
platform::Future<void> ReportDetailController::loadReport(bool preserveNameEdit) {
  return runLoad(this, ++state_.loadGeneration, preserveNameEdit, scope().token());
}

platform::Future<void> ReportDetailController::runLoad(ReportDetailController* self, int generation,
                                                       bool preserveNameEdit, platform::CancellationToken token) {
  std::optional<Report> loaded;
  // The lambda captures nothing and takes self and token as parameters. Parameters are kept in the
  // coroutine's frame, while captures would sit in the lambda object, which is gone after this
  // statement although the coroutine may still be suspended. The other attempts below are built
  // the same way.
  platform::Future<std::optional<Report>> attempt =
      [](ReportDetailController* self, platform::CancellationToken token) -> platform::Future<std::optional<Report>> {
    auto clientLoad = clientOf(self->container());
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    platform::Future<std::optional<Report>> fetching = ReportsApi(std::move(client)).getReport(self->reportId_, token);
    co_return co_await fetching;
  }(self, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) loaded = attempt.get();
  throwIfTakenOver(token, failure);
  // If load 1 answers after load 2 was asked for, loadGeneration is 2 and load 1 ends here. Its
  // report, or its error, is dropped without changing the screen.
  if (self->state_.loadGeneration != generation) co_return;
  ReportDetailState& state = self->state_;
  if (failure) {
    const std::string error = describeException(failure).text;
    logError(kReportLoadFailedLog + error);
    // A failed reload keeps the report that is shown and tells the user by a notice. Without a
    // report there is no notice, since the status lane then shows loadError.
    if (state.report)
      self->postNotice(UserNotificationSeverity::error, "Could not load report: " + reportsHubErrorText(failure));
    state.loadError = kReportLoadFailedText;
    state.isLoading = false;
    self->changed();
    co_return;
  }
  if (!loaded) {
    state.report = nullptr;
    state.loadError.reset();
    state.isLoading = false;
    self->changed();
    co_return;
  }
  auto report = std::make_shared<Report>(std::move(*loaded));
  state.report = report;
  state.loadError.reset();
  // The typed text is kept only if the caller asked for it and the title is being edited at this
  // moment; otherwise the field follows the loaded name.
  if (!(preserveNameEdit && state.isEditingName)) state.nameText = reportDetailControllerTrimmedName(report);
  state.isLoading = false;
  self->changed();
  self->putIntoList(report);
  // Comes after state.report is set, because runConversion compares its result with the report
  // held there and drops it when there is none.
  self->convertIfNeeded(report);
}

// Used after files were attached or detached. It leaves nameText alone, so a title being typed is
// not overwritten, and it starts no conversion.
void ReportDetailController::applyLoadedReport(std::shared_ptr<Report> report) {
  if (!report) return;
  state_.report = report;
  changed();
  putIntoList(report);
}

// Unlike applyLoadedReport it resets the title field to the started report's name and leaves the
// list alone, as runStart has already updated it.
void ReportDetailController::applyStartedReport(std::shared_ptr<Report> report) {
  if (!report) return;
  state_.nameText = reportDetailControllerTrimmedName(report);
  state_.report = std::move(report);
  changed();
}

// Tries a given report id once, so the reloads that follow each version change do not start the
// conversion again. The id is recorded before the streaming test, so a report found streaming also
// counts as tried and waits for retryConversion. A report without an id is recorded as an empty
// string, which still counts as a recorded try.
void ReportDetailController::convertIfNeeded(const std::shared_ptr<Report>& report) {
  if (report->contentFormat == ContentFormat::html || !report->hasContent()) return;
  const std::string id = report->id.value_or("");
  if (state_.conversionAttemptedFor == id) return;
  state_.conversionAttemptedFor = id;
  // The agent is writing this report: converting now would race it, so the user retries once it is done.
  if (container().read(goAgentSessionControllerProvider(reportSessionKey(id))).isStreaming) {
    state_.conversionFailed = true;
    changed();
    return;
  }
  platform::spawn(scope(), runConversion(this, report, scope().token()));
}

platform::Future<void> ReportDetailController::runConversion(ReportDetailController* self,
                                                             std::shared_ptr<Report> report,
                                                             platform::CancellationToken token) {
  // The report is a by-value shared pointer, so this copy lives on during the upgrade even if a
  // reload replaces the one in state_.
  platform::Future<std::optional<Report>> upgrading = upgradeReportFormat(self->container(), *report);
  std::optional<Report> converted = co_await upgrading;
  token.throwIfCancelled();
  ReportDetailState& state = self->state_;
  // The ids are compared, not the pointers. A reload during the conversion puts a new object with
  // the same id in place, and the converted report is still accepted; if the report has gone
  // meanwhile, the result is dropped.
  if (!state.report || state.report->id != report->id) co_return;
  if (!converted) {
    state.conversionFailed = true;
    self->changed();
    co_return;
  }
  auto shown = std::make_shared<Report>(std::move(*converted));
  state.report = shown;
  state.conversionFailed = false;
  self->changed();
  self->putIntoList(shown);
}

// Clears both marks before asking again: with conversionAttemptedFor still set, convertIfNeeded
// would return at once. If the agent is still streaming, conversionFailed is set again straight
// away and the user can retry later.
void ReportDetailController::retryConversion() {
  if (!state_.report) return;
  state_.conversionAttemptedFor.reset();
  state_.conversionFailed = false;
  changed();
  convertIfNeeded(state_.report);
}

// The choice and the description cannot be changed while a start is running, so what the screen
// shows stays what was sent.
void ReportDetailController::chooseStart(ReportStarterOption option) {
  if (state_.isStarting) return;
  state_.startChoice = std::move(option);
  changed();
}

void ReportDetailController::setStartDescription(std::string text) {
  if (!state_.isStarting) state_.startDescription = std::move(text);
}

// Needs a report and a choice, and waits for neither a running start nor a running file action: in
// those cases the call does nothing. The coroutine gets copies of the choice and the description,
// so clearing them in state_ later does not affect it.
platform::Future<void> ReportDetailController::startFromChoice(std::shared_ptr<const Report> report) {
  if (!report || !state_.startChoice || state_.isStarting || state_.fileActionBusy) {
    return platform::Future<void>::ready();
  }
  state_.isStarting = true;
  changed();
  auto work = runStart(this, std::move(report), *state_.startChoice, state_.startDescription, scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runStart(ReportDetailController* self,
                                                        std::shared_ptr<const Report> report,
                                                        ReportStarterOption option, std::string description,
                                                        platform::CancellationToken token) {
  platform::Future<std::shared_ptr<Report>> attempt =
      [](ReportDetailController* self, std::shared_ptr<const Report> report, ReportStarterOption option,
         std::string description, platform::CancellationToken token) -> platform::Future<std::shared_ptr<Report>> {
    const std::string id = report->id.value_or("");
    auto clientLoad = clientOf(self->container());
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    platform::Future<Report> starting =
        startReport(std::move(client), id, option, blankStartBody(reportStartTitle(*report)));
    Report reply = co_await starting;
    token.throwIfCancelled();
    auto started = std::make_shared<Report>(std::move(reply));
    // The list learns of the started report before the prompt is dispatched, so it does not have
    // to wait for the agent hand-over.
    self->putIntoList(started);
    // An empty prompt means there is nothing to ask of the agent: the dispatch is skipped and the
    // report counts as started.
    const std::string prompt = startDescriptionPrompt(option, description);
    if (!prompt.empty()) {
      Json metadata = {{"report_id", id}};
      if (started->assessment && started->assessment->id) metadata["assessment_id"] = *started->assessment->id;
      platform::Future<bool> dispatching = dispatchAgentDocumentPrompt(
          [](const ChatDomainAdapter& adapter) { return dynamic_cast<const ReportChatAdapter*>(&adapter) != nullptr; },
          [started] { return std::make_shared<const ReportChatAdapter>(started); }, prompt, kReportEmptyStartLogTag,
          std::move(metadata),
          [self, token] {
            // This callback holds a bare pointer to the controller and may run later, so the token
            // is tested before self is used. The counter goes up with each reveal, so two reveals
            // in a row can be told apart, which a flag could not do.
            if (token.isCancelled()) return;
            ++self->chatReveals_;
            self->changed();
          },
          self->container().read(platform::containerRefProvider), reportSessionKey(id), std::nullopt, token);
      // A failed hand-over is the dispatcher's to log; the report has started either way.
      (void)co_await dispatching;
    }
    co_return started;
  }(self, std::move(report), std::move(option), std::move(description), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  throwIfTakenOver(token, failure);
  self->state_.isStarting = false;
  if (failure) {
    logError(kReportEmptyStartFailedLog + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error,
                     "Could not start this report: " + describeException(failure).text);
    co_return;
  }
  // The choice and the description are cleared after success only. After a failure they stay in
  // place, and the user can start again without entering them anew.
  self->state_.startChoice.reset();
  self->state_.startDescription.clear();
  self->applyStartedReport(attempt.get());
}

// Creates the rename queue now, because the destructor saves a half-typed title only if the queue
// exists. Editing begins from the stored name, so text left over from an earlier edit is
// discarded. While a save is running the call does nothing.
void ReportDetailController::startEditingName() {
  if (state_.isSavingName) return;
  (void)renames();
  state_.isEditingName = true;
  state_.nameText = reportDetailControllerTrimmedName(state_.report);
  changed();
}

void ReportDetailController::setNameText(std::string text) { state_.nameText = std::move(text); }

void ReportDetailController::nameFocusLost() {
  if (state_.isEditingName) platform::spawn(scope(), submitName());
}

platform::Future<void> ReportDetailController::submitName() {
  if (state_.isSavingName) return platform::Future<void>::ready();
  // The name is taken before editing ends and kept as a copy, so later changes to nameText do not
  // alter what is being saved.
  const std::optional<std::string> name = nameToSave();
  state_.isEditingName = false;
  if (!name) {
    changed();
    return platform::Future<void>::ready();
  }
  state_.isSavingName = true;
  changed();
  auto work = runRename(this, *name, scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runRename(ReportDetailController* self, std::string name,
                                                         platform::CancellationToken token) {
  // The rename is the application's once asked for; this controller only shows how it ended.
  platform::Future<void> saving = self->renames().putAndWait(self->reportId_, std::move(name));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  // A closed screen stops here without a notice; the queued save itself is not given this token.
  throwIfTakenOver(token, failure);
  ReportDetailState& state = self->state_;
  state.isSavingName = false;
  if (failure) {
    self->postNotice(UserNotificationSeverity::error, "Failed to save name: " + reportsHubErrorText(failure));
    co_return;
  }
  // saveName leaves the stored report in this shared slot, because the queue's wait returns no
  // value. The controller makes its own copy, and the title field then shows the name as the
  // server stored it.
  if (*self->renamed_) {
    state.report = std::make_shared<Report>(**self->renamed_);
    state.nameText = reportDetailControllerTrimmedName(state.report);
  }
  self->postNotice(UserNotificationSeverity::success, "Report name saved.");
}

// Runs without the controller: it needs just the ref, the two strings and the shared slot. The
// failure is logged here and thrown on, so that runRename, if it is still waiting, can tell the
// user.
platform::Future<void> ReportDetailController::saveName(platform::Ref ref, std::string reportId, std::string name,
                                                        std::shared_ptr<std::optional<Report>> renamed) {
  platform::Future<void> attempt = [](platform::Ref ref, std::string reportId, std::string name,
                                      std::shared_ptr<std::optional<Report>> renamed) -> platform::Future<void> {
    // Without a mounted ref there is no container to take the client from. Ending as a
    // cancellation keeps this case out of the error log.
    if (!ref.mounted()) throw platform::CancelledError();
    auto clientLoad = ref.future(httpClientProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    Json fields = Json::object();
    fields["name"] = name;
    platform::Future<Report> updating = ReportsApi(std::move(client)).updateReport(reportId, std::move(fields));
    // The reply is first copied into the slot and then moved into the list update. The order
    // matters, as the moved-from report could no longer serve as the copy.
    Report stored = co_await updating;
    *renamed = stored;
    if (ref.mounted())
      ref.container().notifier(reportControllerProvider).applyReportUpdate(std::make_shared<Report>(std::move(stored)));
  }(std::move(ref), std::move(reportId), std::move(name), std::move(renamed));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure)) logError(kReportSaveNameFailedLog + describeException(failure).text);
  std::rethrow_exception(failure);
}

platform::Future<void> ReportDetailController::downloadPdf(platform::FileSelectorClient& selector) {
  if (!state_.report || state_.isDownloadingPdf) return platform::Future<void>::ready();
  state_.isDownloadingPdf = true;
  changed();
  // The selector is passed on as a pointer and used after two network awaits, so the caller must
  // keep it alive until the returned future is done.
  auto work = runPdfDownload(this, &selector, scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runPdfDownload(ReportDetailController* self,
                                                              platform::FileSelectorClient* selector,
                                                              platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportDetailController* self, platform::FileSelectorClient* selector,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = clientOf(self->container());
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    // The bytes are fetched in full before the save begins, so a failed request ends the attempt
    // without reaching the selector.
    platform::Future<ReportPdfDownload> fetching = ReportsApi(std::move(client)).downloadReportPdf(self->reportId_);
    ReportPdfDownload pdf = co_await fetching;
    token.throwIfCancelled();
    platform::Future<bool> saving = triggerBrowserDownload(
        *selector, std::vector<std::uint8_t>(pdf.bytes.begin(), pdf.bytes.end()), pdf.fileName, "application/pdf");
    (void)co_await saving;
  }(self, selector, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  throwIfTakenOver(token, failure);
  self->state_.isDownloadingPdf = false;
  self->changed();
  if (failure) {
    logError(kReportPdfFailedLog + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error, "Could not download the report PDF.");
  } else {
    self->postNotice(UserNotificationSeverity::success, "Report downloaded");
  }
}

// The result tells whether this call deleted the report. A call without a report, during a running
// delete or after a finished one gives false at once and sends no request.
platform::Future<bool> ReportDetailController::deleteReport(platform::Navigator workspace) {
  if (!state_.report || state_.isDeleting || state_.deleted) return platform::Future<bool>::ready(false);
  state_.isDeleting = true;
  changed();
  auto work = runDelete(this, state_.report, std::move(workspace), scope().token());
  hold(work);
  return work;
}

platform::Future<bool> ReportDetailController::runDelete(ReportDetailController* self, std::shared_ptr<Report> report,
                                                         platform::Navigator workspace,
                                                         platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportDetailController* self,
                                      std::shared_ptr<Report> report) -> platform::Future<void> {
    platform::Future<bool> deleting = self->container().notifier(reportControllerProvider).deleteReport(report);
    const bool gone = co_await deleting;
    // A refused delete arrives as false, not as an exception. Turning it into one lets both kinds
    // of failure take the same path below.
    if (!gone) throw platform::StateError("Report delete request failed");
  }(self, std::move(report));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  throwIfTakenOver(token, failure);
  self->state_.isDeleting = false;
  // Both flags are written before changed(), so a listener does not see a delete that has ended
  // without knowing its result. After a failure deleted stays false, and the delete can be asked
  // for again.
  self->state_.deleted = !failure;
  self->changed();
  if (!failure) {
    // The workspace of a report that is gone leaves, from whichever view of it is shown now.
    navigateBack(workspace, kReportsLocation);
    co_return true;
  }
  logError(kReportWorkspaceDeleteFailedLog + describeException(failure).text);
  self->postNotice(UserNotificationSeverity::error, "Could not delete the report.");
  co_return false;
}

// Releases the flag that uploads, attaching and detaching share. They run one at a time, and each
// coroutine calls this after posting its notices.
void ReportDetailController::endFileAction() {
  state_.fileActionBusy = false;
  changed();
}

namespace {

// A dropped file is read whole only when its turn to upload comes.
platform::Future<std::shared_ptr<S3Object>> readAndStore(PlatformFile file, std::string contentType) {
  // The file and its content type are by-value parameters and so stay valid in this coroutine's
  // frame across both awaits, whatever becomes of the function object that made the call.
  platform::Future<BaseUploadService::Bytes> reading = file.readAsBytes();
  BaseUploadService::Bytes read = co_await reading;
  platform::Future<std::shared_ptr<S3Object>> storing =
      BaseUploadService::uploadBytesToS3(std::move(read), contentType);
  co_return co_await storing;
}

}  // namespace

platform::Future<void> ReportDetailController::pickAndUploadReportFiles(platform::FileSelectorClient& selector) {
  if (state_.fileActionBusy) return platform::Future<void>::ready();
  // fileActionBusy is not set while the user is choosing files. uploadReportFiles tests it again
  // and sets it once there are candidates to upload.
  auto work = runPick(this, &selector, scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runPick(ReportDetailController* self,
                                                       platform::FileSelectorClient* selector,
                                                       platform::CancellationToken token) {
  UploadFileFilterResult<PlatformFile> picked;
  platform::Future<UploadFileFilterResult<PlatformFile>> attempt =
      [](platform::FileSelectorClient* selector) -> platform::Future<UploadFileFilterResult<PlatformFile>> {
    platform::Future<UploadFileFilterResult<PlatformFile>> picking = SupportedFilePicker::pickFiles(*selector);
    co_return co_await picking;
  }(selector);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) picked = attempt.get();
  // A closed screen or a cancelled pick ends quietly here with a plain return, so the caller's
  // future finishes normally and no notice appears.
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    logError(kReportAttachFailedLog + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error, "Could not add files to the report.");
    co_return;
  }
  // Rejected files do not stop the others: a pick with one unsupported and two supported files
  // gives a warning and goes on with the two.
  if (!picked.rejected.empty()) self->postNotice(UserNotificationSeverity::warning, picked.rejectionMessage());
  if (picked.accepted.empty()) co_return;
  platform::Future<std::vector<ReportUploadCandidate>> checking =
      withinLimit(self, std::move(picked.accepted), false, token);
  std::vector<ReportUploadCandidate> candidates = co_await checking;
  if (token.isCancelled()) co_return;
  platform::Future<void> uploading = self->uploadReportFiles(std::move(candidates));
  co_await uploading;
}

platform::Future<void> ReportDetailController::uploadDroppedReportFiles(std::vector<std::string> paths) {
  if (state_.fileActionBusy || paths.empty()) return platform::Future<void>::ready();
  auto work = runDrop(this, std::move(paths), scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runDrop(ReportDetailController* self, std::vector<std::string> paths,
                                                       platform::CancellationToken token) {
  std::vector<PlatformFile> files;
  for (std::string& path : paths) files.emplace_back(std::move(path));
  // Dropped paths have not been through the picker, so the same kind of filter is applied here,
  // judging each file by its name.
  UploadFileFilterResult<PlatformFile> filtered =
      SupportedFilePicker::filter<PlatformFile>(std::move(files), [](const PlatformFile& file) { return file.name(); });
  if (!filtered.rejected.empty()) self->postNotice(UserNotificationSeverity::warning, filtered.rejectionMessage());
  if (filtered.accepted.empty()) co_return;
  platform::Future<std::vector<ReportUploadCandidate>> checking =
      withinLimit(self, std::move(filtered.accepted), true, token);
  std::vector<ReportUploadCandidate> candidates = co_await checking;
  if (token.isCancelled()) co_return;
  platform::Future<void> uploading = self->uploadReportFiles(std::move(candidates));
  co_await uploading;
}

// Turns files into upload candidates in their given order and posts one warning for each file over
// the limit. Nothing is uploaded yet; a candidate carries a function that does so when runUpload
// calls it. After cancellation the list may be incomplete, which is why both callers test the
// token before using it.
platform::Future<std::vector<ReportUploadCandidate>> ReportDetailController::withinLimit(
    ReportDetailController* self, std::vector<PlatformFile> files, bool dropped, platform::CancellationToken token) {
  std::vector<ReportUploadCandidate> candidates;
  for (PlatformFile& file : files) {
    // Only the size is asked before the upload: a file over the limit is never read.
    std::int64_t bytes = 0;
    try {
      platform::Future<std::int64_t> measuring = file.length();
      bytes = co_await measuring;
    } catch (...) {
      bytes = 0;  // an unreadable file fails at its upload, counted with the others
    }
    if (token.isCancelled()) co_return candidates;
    if (const std::optional<std::string> tooLarge = oversizedReportFileText(file.name(), bytes)) {
      self->postNotice(UserNotificationSeverity::warning, *tooLarge);
      continue;
    }
    std::optional<std::string> extension;
    if (dropped) {
      // A dropped file's extension is what follows its name's last ".", as written.
      if (const std::size_t dot = file.name().rfind('.'); dot != std::string::npos) {
        // For "plan.v2.PDF" the last dot is at index 7 and the extension is "PDF", with its case
        // kept. A name without a dot leaves the extension unset, and one ending in a dot gives an
        // empty string.
        extension = file.name().substr(dot + 1);
      }
    } else {
      extension = PlatformFileNameParts::extension(file.name());
    }
    const std::string contentType = BaseUploadService::getContentType(extension.value_or(""));
    std::function<platform::Future<std::shared_ptr<S3Object>>()> upload;
    if (dropped) {
      // The file and the content type are captured by copy, because the files vector is destroyed
      // when this coroutine ends, before the upload runs.
      upload = [file, contentType] { return readAndStore(file, contentType); };
    } else {
      upload = [file, contentType] { return BaseUploadService::uploadToS3(file, contentType); };
    }
    candidates.push_back(
        ReportUploadCandidate{.name = file.name(), .extension = extension, .upload = std::move(upload)});
  }
  co_return candidates;
}

// Both the picker and the drop path end up here. The flag is set before the coroutine is created,
// so a second file action asked for meanwhile is turned away by its own guard.
platform::Future<void> ReportDetailController::uploadReportFiles(std::vector<ReportUploadCandidate> candidates) {
  if (!state_.report || candidates.empty() || state_.fileActionBusy) return platform::Future<void>::ready();
  state_.fileActionBusy = true;
  changed();
  auto work = runUpload(this, std::move(candidates), scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runUpload(ReportDetailController* self,
                                                         std::vector<ReportUploadCandidate> candidates,
                                                         platform::CancellationToken token) {
  std::vector<std::string> documents;
  std::vector<std::string> images;
  std::size_t failed = 0;
  std::exception_ptr failure;
  try {
    for (ReportUploadCandidate& candidate : candidates) {
      // Calling upload() inside a coroutine makes an exception thrown by the call itself arrive
      // through the future like a failed upload. One bad file is then counted and skipped instead
      // of ending the whole batch.
      platform::Future<std::shared_ptr<S3Object>> storing =
          [](std::function<platform::Future<std::shared_ptr<S3Object>>()> upload)
          -> platform::Future<std::shared_ptr<S3Object>> {
        platform::Future<std::shared_ptr<S3Object>> uploading = upload();
        co_return co_await uploading;
      }(candidate.upload);
      const std::exception_ptr uploadFailure = co_await platform::failureOf(storing, platform::Cancellation::returned);
      token.throwIfCancelled();
      if (uploadFailure && platform::isCancellation(uploadFailure)) std::rethrow_exception(uploadFailure);
      const std::shared_ptr<S3Object> stored = uploadFailure ? nullptr : storing.get();
      // A reply without a stored object or without its id counts as failed too, since attaching
      // needs the id.
      if (uploadFailure || !stored || !stored->id) {
        logError(kReportUploadFailedLog + candidate.name + ": " +
                 (uploadFailure ? describeException(uploadFailure).text : std::string("no stored file")));
        ++failed;
        continue;
      }
      (isReportImageExtension(candidate.extension) ? images : documents).push_back(*stored->id);
    }
    // Attaching happens once, after the last upload, with both id lists in one request. If no file
    // was stored the request is left out, and the failed count is what the user hears about.
    if (!documents.empty() || !images.empty()) {
      auto clientLoad = clientOf(self->container());
      std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
      token.throwIfCancelled();
      platform::Future<Report> attaching =
          ReportsApi(std::move(client)).attachUploadedFiles(self->reportId_, documents, images);
      Report attached = co_await attaching;
      token.throwIfCancelled();
      self->applyLoadedReport(std::make_shared<Report>(std::move(attached)));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  throwIfTakenOver(token, failure);
  // A failure caught here concerns the batch, such as the attach request, and replaces the
  // per-file counts with one notice. Otherwise both notices can appear: with one image and one
  // document stored and a third file failed, uploaded is 2 and failed is 1.
  if (failure) {
    logError(kReportAttachFailedLog + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error, "Could not add files to the report.");
  } else {
    if (const std::size_t uploaded = documents.size() + images.size(); uploaded > 0) {
      self->postNotice(UserNotificationSeverity::success, uploadedFilesText(uploaded, "."));
    }
    if (failed > 0) self->postNotice(UserNotificationSeverity::error, reportFilesFailedText(failed));
  }
  self->endFileAction();
}

// Attaches files that are already stored, so no candidates are built and just their ids are sent.
platform::Future<void> ReportDetailController::attachExistingFiles(std::vector<std::string> fileIds) {
  if (fileIds.empty() || state_.fileActionBusy) return platform::Future<void>::ready();
  state_.fileActionBusy = true;
  changed();
  auto work = runAttachExisting(this, std::move(fileIds), scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runAttachExisting(ReportDetailController* self,
                                                                 std::vector<std::string> fileIds,
                                                                 platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportDetailController* self, std::vector<std::string> fileIds,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = clientOf(self->container());
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    platform::Future<void> attaching = ReportsApi(std::move(client)).attachExistingFiles(self->reportId_, fileIds);
    co_await attaching;
    token.throwIfCancelled();
    // The attach answers nothing: the report is read again.
    platform::Future<void> reloading = self->loadReport(true);
    // loadReport deals with its own failure and posts its own notice, so a reload that fails does
    // not make the finished attach count as failed.
    co_await reloading;
  }(self, fileIds, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  throwIfTakenOver(token, failure);
  if (failure) {
    logError(kReportAttachExistingFailedLog + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error, "Could not add files to the report.");
  } else {
    // The attempt was given a copy of fileIds, so the list is still whole here. The number is that
    // of the ids asked for: three ids give 3.
    self->postNotice(UserNotificationSeverity::success, reportFilesAddedText(fileIds.size()));
  }
  self->endFileAction();
}

platform::Future<void> ReportDetailController::detachFile(std::string fileId) {
  if (state_.fileActionBusy) return platform::Future<void>::ready();
  state_.fileActionBusy = true;
  changed();
  auto work = runDetach(this, std::move(fileId), scope().token());
  hold(work);
  return work;
}

platform::Future<void> ReportDetailController::runDetach(ReportDetailController* self, std::string fileId,
                                                         platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportDetailController* self, std::string fileId,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = clientOf(self->container());
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    platform::Future<Report> detaching = ReportsApi(std::move(client)).detachFile(self->reportId_, fileId);
    Report detached = co_await detaching;
    token.throwIfCancelled();
    // The reply already holds the report without the file, so unlike attaching existing files this
    // needs no second read.
    self->applyLoadedReport(std::make_shared<Report>(std::move(detached)));
  }(self, std::move(fileId), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  throwIfTakenOver(token, failure);
  if (failure) {
    logError(kReportDetachFailedLog + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error, "Could not remove the file.");
  } else {
    self->postNotice(UserNotificationSeverity::success, "File removed from report.");
  }
  self->endFileAction();
}

}  // namespace tessarel
