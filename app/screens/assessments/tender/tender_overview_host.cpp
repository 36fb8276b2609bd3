/*
 * Hosts the tender overview: it binds to the tender assessment controller and turns each state it
 * receives into a fresh header and new inputs for one long-lived overview tab. Commands run the
 * other way, from header and tab callbacks into methods that spawn coroutines on scope_, which
 * call the controller or open a dialog and report by toast. Those coroutines get the host as self
 * together with a token, and test the token after a wait before they touch self, because the host
 * may be gone by then. Changed data comes back through the binding, so the commands do not redraw
 * anything themselves.
 */
#include "app/screens/assessments/tender/tender_overview_host.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/screens/assessments/report_generation_options_dialog.h"
#include "app/screens/assessments/tender/agent_instruction_dialog.h"
#include "app/screens/assessments/tender/agent_instruction_dispatch.h"
#include "app/screens/assessments/tender/overview_tab.h"
#include "app/screens/assessments/tender/tender_action_texts.h"
#include "app/screens/assessments/tender/tender_header.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "app/screens/assessments/workspace_placeholder_dialog.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/widgets/context_extensions.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/dropped_items.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

// Throws when no selector is installed. Both callers call it inside their try block, so the user
// gets the ordinary upload or download error toast.
platform::FileSelectorClient& installedSelector() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) throw std::logic_error("No file selection dialogs are installed");
  return *selector;
}

// The last segment of a path, as the supported types judge a file.
std::string fileNameOf(const std::string& path) {
  // "/docs/plan.pdf" gives "plan.pdf", a path without a slash comes back whole, and one that ends
  // in a slash gives an empty name.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// assessmentId_ is computed from the member assessment_, not from the parameter, which has been
// moved from by then; assessment_ must therefore stay declared before assessmentId_. A missing
// assessment or id leaves the id empty.
TenderOverviewHost::TenderOverviewHost(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                                       bool isSnapshot)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(std::move(assessment)),
      assessmentId_(assessment_ && assessment_->id ? *assessment_->id : std::string()),
      isSnapshot_(isSnapshot) {
  set_name("tender_overview_host");
  overview_ = Gtk::make_managed<OverviewTab>(OverviewTabInputs{});
  // Packed from the end so that the header, which is removed and packed again from the start on
  // each rebuild, lands above it whatever the order of the calls.
  pack_end(*overview_, true, true);
  platform::bindProvider(*this, container_, tenderAssessmentControllerProvider(assessmentId_),
                         [this](const TenderAssessmentState& state) { show(state); });
  // The cards and the chip paint theme colours of their own: a new theme builds them again.
  followScreenTheme(*this, [this, first = true](const ThemeData&) mutable {
    // The first call only clears the flag; later calls rebuild from the state the controller holds
    // at that moment.
    if (std::exchange(first, false)) return;
    show(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
  });
  // The load belongs to the controller; it starts once the host is on screen.
  platform::runAfterFrame(scope_, [this] {
    platform::spawn(scope_,
                    container_.notifier(tenderAssessmentControllerProvider(assessmentId_)).loadAssessment(assessment_));
  });
  show_all();
}

TenderOverviewHost::~TenderOverviewHost() = default;

// Watches for a switch between the narrow and the wide layout. mobile_ holds the layout the header
// was last built for, and rebuildQueued_ keeps several allocations in one frame from queuing
// several rebuilds.
void TenderOverviewHost::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (isMobile(*this) == mobile_ || rebuildQueued_) return;
  // Never rebuild inside a layout pass: the header changes once this frame is out.
  rebuildQueued_ = true;
  platform::runAfterFrame(scope_, [this] {
    // Cleared before show, which also stores the new mobile_; without that update the next
    // allocation would see the same mismatch and queue another rebuild.
    rebuildQueued_ = false;
    show(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
  });
}

// Builds the header anew and updates the overview tab in place. It runs on state changes, on theme
// changes and on layout switches, so it must give the same result for the same state however often
// it is called.
void TenderOverviewHost::show(const TenderAssessmentState& state) {
  // Until the controller has loaded, edit rights are judged on the assessment passed to the
  // constructor.
  const std::shared_ptr<Assessment> loaded = state.assessment ? state.assessment : assessment_;
  const bool canEdit =
      !isSnapshot_ && loaded && canEditAssessment(*loaded, container_.read(signedInUserProvider).get());
  // Turns a command into an empty function when the user may not edit, which the header takes as
  // "not offered".
  const auto mayEdit = [canEdit](std::function<void()> action) { return canEdit ? action : nullptr; };
  // Adapts a command that takes a file id to a callback that takes a file; a null file or one
  // without an id is ignored. Passing the id makes the command look the file up again when it
  // runs, so it works on the current entry and not on the one captured when the row was drawn.
  const auto byId = [this](void (TenderOverviewHost::*command)(const std::string&)) {
    return [this, command](const std::shared_ptr<AssessmentFile>& file) {
      if (file && file->id) (this->*command)(*file->id);
    };
  };

  TenderHeaderOptions header;
  // Taken from the state without the constructor's fallback, so the header stays in its loading
  // form, with back and refresh only, until the controller has the assessment.
  header.assessment = state.assessment;
  header.onBack = [this] {
    const platform::Navigator navigator = platform::Navigator::of(*this);
    // With nothing to pop, for instance when this screen is the first on the stack, back leads to
    // the dashboard.
    if (navigator.canPop()) {
      navigator.pop();
    } else {
      navigator.go(kDashboardLocation);
    }
  };
  header.onRefresh = [this] { refresh(); };
  if (state.assessment) {
    // The body is empty because what counts here is whether the command is present: that alone
    // tells the header to offer the run.
    header.onRun = mayEdit([] {});
    // An assessment without a status counts as not running.
    header.isRunning = state.assessment->status && (*state.assessment->status == ProcessingStatus::queued ||
                                                    *state.assessment->status == ProcessingStatus::inProgress);
    header.showRunBadge = state.hasIndexedFilesWithoutScope();
    header.onRetry = mayEdit([this] {
      platform::spawn(scope_, runAssessmentFromMenu(container_, *this, assessmentId_,
                                                    assessment_ ? assessment_->category : std::nullopt));
    });
    header.onGenerateReport = mayEdit([this] { generateReport(); });
    header.onEditAssessment = mayEdit([this] { editAssessment(); });
    // Depends on the snapshot flag alone, so users without edit rights are offered it too.
    if (!isSnapshot_) header.onShowSnapshots = [this] { showSnapshots(); };
  }
  header.container = &container_;
  // Measured once and stored, so that the header and the check in on_size_allocate agree on the
  // layout.
  mobile_ = isMobile(*this);
  header.mobile = mobile_;
  // The old header must leave the box before header_ is overwritten, or it would stay packed with
  // no pointer left to remove it by.
  if (header_) remove(*header_);
  header_ = Gtk::make_managed<TenderHeader>(std::move(header));
  pack_start(*header_, false, false);

  // Two callbacks below capture this reference, so they rely on the provider keeping the
  // controller for as long as the tab holds these inputs.
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  OverviewTabInputs inputs;
  inputs.allFilesSummary = state.allFilesSummary;
  // The tab gets a shared copy of its own, since the state is only borrowed for this call.
  if (state.summaryRenderPayload) {
    inputs.summaryRenderPayload = std::make_shared<const SummaryHtmlRenderPayload>(*state.summaryRenderPayload);
  }
  inputs.files = state.files;
  inputs.isSummaryGenerating = state.isSummaryGenerating;
  inputs.stage = lifecycleStageOf(state);
  inputs.onOpenFile = [&controller](std::shared_ptr<AssessmentFile> file) { controller.selectFile(std::move(file)); };
  inputs.onDownloadFile = byId(&TenderOverviewHost::downloadFile);
  // Without edit rights these callbacks stay empty; opening and downloading a file remain.
  if (canEdit) {
    inputs.onDeleteFile = byId(&TenderOverviewHost::deleteFile);
    inputs.onRetryIndex = byId(&TenderOverviewHost::retryIndex);
    inputs.onUploadFiles = [this] { uploadFromPicker(); };
    inputs.onFilesDropped = [this](std::vector<std::string> paths) { uploadDropped(std::move(paths)); };
    inputs.onGenerateSummary = [this, &controller] { platform::spawn(scope_, controller.regenerateSummary()); };
    inputs.onRunAssessment = [this] {
      platform::spawn(scope_, runAssessmentFromMenu(container_, *this, assessmentId_,
                                                    assessment_ ? assessment_->category : std::nullopt));
    };
    inputs.onInstructAgent = [this] { instructAgent(); };
  }
  overview_->update(std::move(inputs));
  // GTK 3 widgets start hidden, so each new header has to be shown.
  header_->show_all();
}

// Finds a file by id in the controller's present list. Null means that it has gone since the row
// was drawn, and callers then do nothing. A file without an id never matches, because an empty
// optional does not equal a string.
std::shared_ptr<AssessmentFile> TenderOverviewHost::heldFile(const std::string& fileId) const {
  for (const auto& file : container_.read(tenderAssessmentControllerProvider(assessmentId_)).files) {
    if (file && file->id == fileId) return file;
  }
  return nullptr;
}

// Files.

void TenderOverviewHost::uploadFromPicker() {
  // The flag is held from the opening of the picker until the upload has ended, so a second click
  // in between opens no second picker.
  if (isUploading_) return;
  isUploading_ = true;
  platform::spawn(scope_, runPickerUpload(*this, scope_.token()));
}

void TenderOverviewHost::uploadDropped(std::vector<std::string> paths) {
  platform::spawn(scope_, runDropUpload(*this, scope_.token(), std::move(paths)));
}

void TenderOverviewHost::downloadFile(const std::string& fileId) {
  std::shared_ptr<AssessmentFile> file = heldFile(fileId);
  // An entry without a stored object has nothing to fetch; runDownload relies on this check when
  // it dereferences file->file.
  if (!file || !file->file) return;
  platform::spawn(scope_, runDownload(*this, scope_.token(), std::move(file)));
}

void TenderOverviewHost::deleteFile(const std::string& fileId) {
  std::shared_ptr<AssessmentFile> file = heldFile(fileId);
  if (!file) return;
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  // The text is made before the deletion is requested, while the file is sure to be as the user
  // saw it.
  const std::string done = fileDeletedToast(file->name);
  platform::spawn(scope_,
                  runFileChange(*this, scope_.token(), controller.deleteFile(file), done, kDeleteFailedToastPrefix));
}

void TenderOverviewHost::retryIndex(const std::string& fileId) {
  std::shared_ptr<AssessmentFile> file = heldFile(fileId);
  if (!file) return;
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  const std::string done = retryingIndexToast(file->name);
  platform::spawn(scope_,
                  runFileChange(*this, scope_.token(), controller.retryIndexFile(file), done, kRetryFailedToastPrefix));
}

// Picks files, warns about the rejected ones and uploads the rest. With five picked and two
// rejected, the warning comes first and the progress dialog then counts three. Closing the picker
// with nothing chosen ends quietly.
platform::Future<void> TenderOverviewHost::runPickerUpload(TenderOverviewHost& self,
                                                           platform::CancellationToken token) {
  std::exception_ptr failure;
  try {
    platform::Future<UploadFileFilterResult<PlatformFile>> picking =
        SupportedFilePicker::pickFiles(installedSelector());
    UploadFileFilterResult<PlatformFile> picked = co_await picking;
    if (token.isCancelled()) co_return;
    if (!picked.rejected.empty()) showWarningToast(self, picked.rejectionMessage());
    if (!picked.accepted.empty()) {
      // Read before the files are moved into the lambda, which leaves the vector without its
      // contents.
      const std::size_t count = picked.accepted.size();
      TenderAssessmentController& controller =
          self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_));
      platform::Future<void> uploading =
          uploadWithProgress(self, token, count, [&controller, files = std::move(picked.accepted)]() mutable {
            return controller.uploadFiles(std::move(files));
          });
      co_await uploading;
    }
  } catch (...) {
    // Kept for later so that success and failure both pass the line that resets isUploading_.
    failure = std::current_exception();
  }
  // On cancellation even the flag is left alone, because it lives in self.
  if (token.isCancelled()) co_return;
  self.isUploading_ = false;
  if (failure && !platform::isCancellation(failure)) {
    showErrorToast(self, kUploadFailedToastPrefix + failureText(failure));
    CentralizedErrorHandler::instance().handleException(failure, kUploadFailedContext);
  }
}

// Expands the dropped paths into files, then filters them by name with the picker's rules.
// Rejected files bring a warning and do not hold back the accepted ones.
platform::Future<void> TenderOverviewHost::runDropUpload(TenderOverviewHost& self, platform::CancellationToken token,
                                                         std::vector<std::string> paths) {
  std::vector<DroppedItem> dropped;
  for (std::string& path : paths) dropped.push_back(DroppedItem::file(std::move(path)));
  platform::Future<std::vector<DroppedItem>> expanding = expandDroppedItems(std::move(dropped));
  std::vector<DroppedItem> files = co_await expanding;
  if (token.isCancelled()) co_return;
  UploadFileFilterResult<DroppedItem> filtered = SupportedFilePicker::filter<DroppedItem>(
      std::move(files), [](const DroppedItem& item) { return fileNameOf(item.path); });
  if (!filtered.rejected.empty()) showWarningToast(self, filtered.rejectionMessage());
  if (filtered.accepted.empty()) co_return;
  const std::size_t count = filtered.accepted.size();
  TenderAssessmentController& controller =
      self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_));
  try {
    platform::Future<void> uploading =
        uploadWithProgress(self, token, count, [&controller, accepted = std::move(filtered.accepted)]() mutable {
          return controller.uploadXFiles(std::move(accepted));
        });
    co_await uploading;
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    // Both tests are needed: the host can go while the upload fails for a reason of its own, and
    // the upload can be cancelled while the host is still there.
    if (token.isCancelled() || platform::isCancellation(failure)) co_return;
    showErrorToast(self, kUploadFailedToastPrefix + failureText(failure));
    CentralizedErrorHandler::instance().handleException(failure, kUploadFailedContext);
  }
}

// Wraps an upload in a progress dialog and a success toast. A failure passes through co_await to
// the caller, which words the error. The callers' lambdas move their files out, so upload may be
// called only once.
platform::Future<void> TenderOverviewHost::uploadWithProgress(TenderOverviewHost& self,
                                                              platform::CancellationToken token, std::size_t count,
                                                              std::function<platform::Future<void>()> upload) {
  // The handle closes the dialog on every way out, also when the host went meanwhile.
  ProgressDialog progress = showProgressDialog(self, {.message = uploadingMessage(count), .name = "upload_progress"});
  platform::Future<void> uploading = upload();
  co_await uploading;
  // Closed explicitly so that the dialog is gone before the toast appears, not only when the
  // coroutine ends.
  progress.close();
  if (!token.isCancelled()) showInfoToast(self, uploadedToast(count));
}

// Fetches the bytes, then saves them through the installed selector. The shared pointer keeps the
// file entry alive across both waits even if the controller drops it from its list. Success shows
// no toast.
platform::Future<void> TenderOverviewHost::runDownload(TenderOverviewHost& self, platform::CancellationToken token,
                                                       std::shared_ptr<AssessmentFile> file) {
  std::exception_ptr failure;
  try {
    platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(file->file);
    const std::shared_ptr<const S3Object::Bytes> bytes = co_await loading;
    if (token.isCancelled()) co_return;
    // The loaded bytes are shared and const, so the save gets a copy; a missing name or content
    // type is replaced by a fallback.
    platform::Future<void> saving = triggerBrowserDownload(
        installedSelector(), std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
        file->name.value_or(kDownloadFallbackName), file->file->contentType.value_or(kDownloadFallbackContentType));
    co_await saving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !token.isCancelled() && !platform::isCancellation(failure)) {
    showErrorToast(self, kDownloadFailedToastPrefix + failureText(failure));
  }
}

// Waits for a change that the controller has already been asked for and reports it. Deleting and
// index retries share it and differ only in the change and the two texts.
platform::Future<void> TenderOverviewHost::runFileChange(TenderOverviewHost& self, platform::CancellationToken token,
                                                         platform::Future<void> change, std::string done,
                                                         std::string failedPrefix) {
  std::exception_ptr failure;
  try {
    co_await change;
  } catch (...) {
    failure = std::current_exception();
  }
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    showErrorToast(self, failedPrefix + failureText(failure));
  } else {
    showInfoToast(self, done);
  }
}

// The header's commands.

void TenderOverviewHost::refresh() { platform::spawn(scope_, runRefresh(*this, scope_.token())); }

platform::Future<void> TenderOverviewHost::runRefresh(TenderOverviewHost& self, platform::CancellationToken token) {
  showInfoToast(self, kRefreshingToast);
  // The container and a copy of the id are taken up front, so the later steps do not have to read
  // them through self.
  platform::ProviderContainer& container = self.container_;
  const std::string id = self.assessmentId_;
  std::exception_ptr failure;
  try {
    platform::Future<void> reloading = container.notifier(tenderAssessmentControllerProvider(id)).refresh();
    co_await reloading;
    if (token.isCancelled()) co_return;
    // The to-dos follow only after the assessment has reloaded; if that fails they are skipped and
    // a single error toast covers both steps.
    platform::Future<void> todos = container.notifier(assessmentTodosProvider(id)).refresh();
    co_await todos;
  } catch (...) {
    failure = std::current_exception();
  }
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    showErrorToast(self, kRefreshFailedToastPrefix + failureText(failure));
  } else {
    showInfoToast(self, kRefreshedToast);
  }
}

void TenderOverviewHost::showSnapshots() {
  // The header may still show the command while the state has moved on, so the loaded assessment
  // is checked again at the click.
  if (!container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment) return;
  platform::spawn(scope_, runSnapshots(*this, scope_.token(), assessmentId_));
}

platform::Future<void> TenderOverviewHost::runSnapshots(TenderOverviewHost& self, platform::CancellationToken token,
                                                        std::string assessmentId) {
  // The snapshots dialog comes with the collaboration part; its stand-in offers the change its callbacks report.
  platform::Future<std::optional<std::string>> showing =
      showWorkspacePlaceholderDialog(self, {.name = "snapshots_dialog",
                                            .view = "SnapshotsDialog",
                                            .given = {{"assessment", assessmentId}},
                                            .actions = {{"restore", "Restore"}, {"close", "Close"}}});
  const std::optional<std::string> closed = co_await showing;
  // A dialog dismissed without an answer yields an empty optional, which differs from "restore"
  // and so ends here as well.
  if (token.isCancelled() || closed != "restore") co_return;
  // Both change callbacks refresh without waiting.
  platform::spawn(self.scope_, self.container_.notifier(tenderAssessmentControllerProvider(assessmentId)).refresh());
}

void TenderOverviewHost::editAssessment() {
  if (!container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment) return;
  platform::spawn(scope_, runEdit(*this, scope_.token(), assessmentId_));
}

platform::Future<void> TenderOverviewHost::runEdit(TenderOverviewHost& self, platform::CancellationToken token,
                                                   std::string assessmentId) {
  // The assessment creation dialog comes with the dashboard's part; its stand-in saves the assessment unchanged.
  platform::Future<std::optional<std::string>> editing = showWorkspacePlaceholderDialog(
      self, {.name = "assessment_edit_dialog",
             .view = "AssessmentCreationDialog",
             .given = {{"assessment", assessmentId}, {"context", "standalone (New Assessment, General)"}},
             .actions = {{"cancel", "Cancel"}, {"save", "Save"}}});
  const std::optional<std::string> closed = co_await editing;
  if (token.isCancelled() || closed != "save") co_return;
  // Reuses the refresh command with the same token, so its starting, success and error toasts
  // appear here too.
  platform::Future<void> refreshing = runRefresh(self, token);
  co_await refreshing;
}

void TenderOverviewHost::generateReport() {
  platform::spawn(scope_, generateAssessmentReport(
                              *this, container_,
                              [this] {
                                // Passed as a getter so that the report works with the assessment
                                // held when it asks, not with the one from the click; the
                                // constructor's assessment stands in when none is loaded.
                                std::shared_ptr<Assessment> loaded =
                                    container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment;
                                return loaded ? loaded : assessment_;
                              },
                              scope_.token()));
}

void TenderOverviewHost::instructAgent() { platform::spawn(scope_, runInstruction(*this, scope_.token())); }

// Asks for an instruction, sends it to the agent and reports how it was delivered. Whether file
// indexing is pending is read before the dialog opens, so the dialog shows the situation at that
// moment.
platform::Future<void> TenderOverviewHost::runInstruction(TenderOverviewHost& self, platform::CancellationToken token) {
  const std::string assessmentId = self.assessmentId_;
  platform::ProviderContainer& container = self.container_;
  const bool indexPending = container.read(assessmentFileIndexPendingProvider(assessmentId));
  platform::Future<std::optional<std::string>> asking = AgentInstructionDialog::show(self, indexPending);
  const std::optional<std::string> text = co_await asking;
  // A dismissed dialog and an empty text both end here, before the chat panel is touched.
  if (token.isCancelled() || !text || text->empty()) co_return;
  // The reply is followed in the chat panel.
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  std::exception_ptr failure;
  // Filled only when the dispatch succeeds, which is why the success branch at the end may
  // dereference it.
  std::optional<ChatDeliverySelection> delivered;
  try {
    platform::Future<ChatDeliverySelection> dispatching = dispatchAgentInstruction(container, assessmentId, *text);
    delivered = co_await dispatching;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && platform::isCancellation(failure)) co_return;
  // Logged before the token is checked, so a failed dispatch leaves a trace even if the host has
  // gone; the line uses locals only, while the toasts after the check need self.
  if (failure) logError(kInstructionFailedLog + failureText(failure), {{"assessmentId", assessmentId}});
  if (token.isCancelled()) co_return;
  if (failure) {
    showErrorToast(self, kInstructionFailedToast);
  } else {
    showInfoToast(self, instructionDeliveredToast(*delivered));
  }
}

}  // namespace tessarel
