/*
 * Joins the editor's working copy of a page to the saves, the scale detection and the answers of
 * the dialogs. A completed edit comes back through the editor's callback, is captured as a whole
 * save request and goes to the save chain, which hands the backend's ids back to the editor. The
 * asynchronous steps are static coroutines given a cancellation token and a plain pointer to the
 * controller: after a wait they check the token before they touch the pointer. Steps that belong
 * to a page then check that the editor still holds it, since the user may have moved on.
 */
#include "app/services/measurement/pdf_measurement_controller.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/providers/measurement_requests.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

const platform::NotifierProviderFamily<PdfMeasurementController, std::string> pdfMeasurementControllerProvider(
    "pdfMeasurementControllerProvider");

// The callback runs for completed edits, undo and redo included. Changes of the selection, the
// tool, a draft or the scale do not reach it and so save nothing by themselves.
PdfMeasurementController::PdfMeasurementController(std::string fileId)
    : fileId_(std::move(fileId)), editor_([this] { scheduleEditSave(); }) {}

// An empty id leaves the field unset, so that the next call can still fill it; once it is set,
// later ids are ignored.
void PdfMeasurementController::open(std::string assessmentId) {
  if (assessmentId_.empty()) assessmentId_ = std::move(assessmentId);
}

// Builds the chain on first use. The editor's own listener is added before the chain is handed
// out, and thus ahead of those that come through listenSaved.
PdfMeasurementSaveChain& PdfMeasurementController::saveChain() {
  if (!saveChain_) {
    // The saves run on after the controller went; they hold the container, never the controller.
    saveChain_ = std::make_unique<PdfMeasurementSaveChain>(&container());
    adoptingIds_ = saveChain_->listen([this](const PdfMeasurementSaveOutcome& outcome) {
      if (!outcome.adoptedIds.empty()) editor_.adoptAnnotationIds(outcome.adoptedIds);
    });
  }
  return *saveChain_;
}

bool PdfMeasurementController::hasUsableScale() const {
  // value_or(0) lets a missing scale fail the same test as a zero one.
  return editor_.scaleDenominator().value_or(0) > 0 && editor_.paperFormat().has_value();
}

void PdfMeasurementController::enterMeasureMode() {
  // A second call leaves a shown scale error in place and notifies nobody.
  if (measureMode_) return;
  measureMode_ = true;
  scaleError_.reset();
  changed();
}

void PdfMeasurementController::sessionStarted() {
  isDetectingScale_ = false;
  scaleError_.reset();
  changed();
}

platform::Future<void> PdfMeasurementController::exitMeasureMode() {
  auto work = runExit(scope().token(), this);
  hold(work);
  return work;
}

platform::Future<void> PdfMeasurementController::runExit(platform::CancellationToken token,
                                                         PdfMeasurementController* self) {
  platform::Future<void> flushing = self->flushEditSave();
  // The editor is emptied only after the flush, so ids that the last saves bring back still find
  // their annotations. Once cancelled, the controller may be gone and nothing of it is touched.
  co_await flushing;
  if (token.isCancelled()) co_return;
  self->editor_.endSession();
  self->measureMode_ = false;
  self->isDetectingScale_ = false;
  self->scaleError_.reset();
  self->changed();
}

platform::Future<void> PdfMeasurementController::flushEditSave() {
  // Without a chain no edit was ever scheduled, so there is nothing to wait for and no reason to
  // build one.
  if (!saveChain_) return platform::Future<void>::ready();
  return saveChain_->flush();
}

void PdfMeasurementController::scheduleEditSave() {
  // The request is captured at the edit, not when the save is sent: a page loaded into the editor
  // in between cannot get mixed into it.
  if (std::optional<PdfMeasurementSaveRequest> request = captureEditSave()) saveChain().schedule(std::move(*request));
}

// None while the editor holds no page or the file has no id, as the save could not be addressed;
// scheduleEditSave then drops the edit's save.
std::optional<PdfMeasurementSaveRequest> PdfMeasurementController::captureEditSave() const {
  if (!editor_.pageNumber() || fileId_.empty()) return std::nullopt;
  return PdfMeasurementSaveRequest{.session = editor_.session(),
                                   .pageNumber = *editor_.pageNumber(),
                                   .fileId = fileId_,
                                   .annotations = editor_.annotations(),
                                   .scaleDenominator = editor_.scaleDenominator(),
                                   .paperFormat = editor_.paperFormat(),
                                   .pageSize = editor_.pageSize(),
                                   .unitSystem = unitSystem_};
}

platform::Subscription PdfMeasurementController::listenSaved(
    std::function<void(const PdfMeasurementSaveOutcome&)> saved) {
  // Creates the chain if need be, so a viewer can listen before the first edit.
  return saveChain().listen(std::move(saved));
}

platform::Subscription PdfMeasurementController::listenScale(std::function<void(const PdfPageScaleFound&)> found) {
  return scales_->stream().listen(std::move(found));
}

void PdfMeasurementController::found(int pageNumber, std::string paperFormat, double denominator) {
  // The editor's page id is attached only while the editor is on this page, since otherwise it
  // names another one. If the user goes from page 3 to page 4 during the id lookup, the scale is
  // still announced for page 3, but without an id.
  scales_->add({.pageNumber = pageNumber,
                .pageId = editorIsOn(pageNumber) ? editor_.pdfPageId() : std::nullopt,
                .paperFormat = std::move(paperFormat),
                .denominator = denominator});
}

void PdfMeasurementController::detectScale(int pageNumber) {
  isDetectingScale_ = true;
  scaleError_.reset();
  changed();
  // A read: it goes with the controller when no viewer binds it any more.
  platform::spawn(scope(), runDetection(scope().token(), this, pageNumber));
}

platform::Future<void> PdfMeasurementController::runDetection(platform::CancellationToken token,
                                                              PdfMeasurementController* self, int pageNumber) {
  // The steps run in an inner coroutine so that a failure in one of them arrives at a single place
  // below. Its values are passed as parameters, not captured: parameters are copied into the
  // coroutine's frame, while captures would die with the lambda object at the end of this
  // statement.
  platform::Future<void> attempt = [](platform::CancellationToken token, PdfMeasurementController* self,
                                      int pageNumber) -> platform::Future<void> {
    platform::Future<ScaleExtractionResult> extracting =
        measurement_requests::extractScale(&self->container(), self->assessmentId_, self->fileId_, pageNumber, token);
    const ScaleExtractionResult result = co_await extracting;
    // Loading another page into the editor has cleared the detecting state already.
    if (token.isCancelled() || !self->editorIsOn(pageNumber)) co_return;
    // Throwing sends a zero or negative scale down the same path as a failed request: it is logged
    // and shown as an error, and the editor keeps the scale it had.
    if (result.scaleDenominator <= 0) throw std::runtime_error("extraction returned no usable scale");
    // The editor takes the scale before the page lookup, so a lookup that fails costs only the id.
    // The detecting state lasts until that lookup has ended.
    self->editor_.setScale(result.paperFormat, result.scaleDenominator);
    platform::Future<void> refreshing = refreshEditorPageId(token, self, pageNumber);
    co_await refreshing;
    if (token.isCancelled()) co_return;
    self->found(pageNumber, result.paperFormat, result.scaleDenominator);
    self->isDetectingScale_ = false;
    self->changed();
  }(token, self, pageNumber);
  // A cancellation comes back as a failure too and is sorted out in the next line, so that it is
  // neither logged nor shown.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || token.isCancelled() || platform::isCancellation(failure)) co_return;
  logWarning("Scale extraction failed: " + describeException(failure).text);
  // The failure is logged whichever page is open, but the error shows only on the page it
  // concerns.
  if (!self->editorIsOn(pageNumber)) co_return;
  self->isDetectingScale_ = false;
  self->scaleError_ = "Could not detect scale";
  self->changed();
}

platform::Future<void> PdfMeasurementController::refreshEditorPageId(platform::CancellationToken token,
                                                                     PdfMeasurementController* self, int pageNumber) {
  // A known id is never looked up again. A failed lookup is only logged, so the callers carry on
  // with their scale.
  if (self->editor_.pdfPageId()) co_return;
  platform::Future<void> attempt = [](platform::CancellationToken token, PdfMeasurementController* self,
                                      int pageNumber) -> platform::Future<void> {
    platform::Future<std::optional<PdfPageSummary>> lookup =
        measurement_requests::lookUpPage(&self->container(), self->assessmentId_, self->fileId_, pageNumber);
    const std::optional<PdfPageSummary> page = co_await lookup;
    // Checked again after the wait, or the id of the page asked for would be set on the one loaded
    // since.
    if (token.isCancelled() || !page || !self->editorIsOn(pageNumber)) co_return;
    self->editor_.setPdfPageId(page->uid);
  }(token, self, pageNumber);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || token.isCancelled() || platform::isCancellation(failure)) co_return;
  logWarning("Failed to refresh PDFPage id after scale change: " + describeException(failure).text);
}

void PdfMeasurementController::awaitScale(platform::Future<std::optional<ScaleChoice>> answer, int pageNumber) {
  spawnHeld(applyScale(scope().token(), this, std::move(answer), pageNumber));
}

platform::Future<void> PdfMeasurementController::applyScale(platform::CancellationToken token,
                                                            PdfMeasurementController* self,
                                                            platform::Future<std::optional<ScaleChoice>> answer,
                                                            int pageNumber) {
  const std::optional<ScaleChoice> result = co_await answer;
  // An empty answer leaves the scale and a shown error as they are.
  if (token.isCancelled() || !result || !self->editorIsOn(pageNumber)) co_return;
  // setScale reports no edit, which is why the measurements' save is asked for separately below.
  // It has to come first, as that save captures the scale from the editor.
  self->editor_.setScale(result->paperFormat, result->denominator);
  self->scaleError_.reset();
  self->changed();
  // Both saves are the application's from here on: the controller may go at once.
  self->saveScale(pageNumber, result->paperFormat, result->denominator);
  // The measurements are saved again at the new scale.
  if (!self->editor_.annotations().empty()) self->scheduleEditSave();
  platform::Future<void> refreshing = refreshEditorPageId(token, self, pageNumber);
  co_await refreshing;
  if (token.isCancelled()) co_return;
  self->found(pageNumber, result->paperFormat, result->denominator);
}

// Hands over the container and finished values but no pointer to the controller, so the request
// does not depend on it.
void PdfMeasurementController::saveScale(int pageNumber, const std::string& paperFormat, double denominator) {
  Json body = Json::object();
  body["scale_denominator"] = denominator;
  body["paper_format"] = paperFormat;
  savePageScale({.container = &container(),
                 .url = measurement_requests::pageScaleUrl(assessmentId_, fileId_, pageNumber),
                 .operation = "savePdfPageScale",
                 .body = std::move(body),
                 .savedLog = "Saved scale 1:" + formatDouble(denominator) + " (" + paperFormat + ") for page " +
                             std::to_string(pageNumber),
                 .failedLog = "Save scale failed: "});
}

void PdfMeasurementController::awaitRename(platform::Future<std::optional<std::string>> answer, int pageNumber,
                                           std::size_t index) {
  spawnHeld(applyRename(scope().token(), this, std::move(answer), pageNumber, index));
}

platform::Future<void> PdfMeasurementController::applyRename(platform::CancellationToken token,
                                                             PdfMeasurementController* self,
                                                             platform::Future<std::optional<std::string>> answer,
                                                             int pageNumber, std::size_t index) {
  const std::optional<std::string> label = co_await answer;
  if (token.isCancelled() || !label) co_return;
  // A save meanwhile may have given the annotation its backend id; the edit names it while it is still selected.
  PdfMeasurementEditorController& editor = self->editor_;
  // The index is compared as well as the page: an answer for annotation 2 is dropped if annotation
  // 0 is selected by then. Delete, undo and redo clear the selection, so after them the answer is
  // dropped too, unless the same index is selected again.
  if (!self->editorIsOn(pageNumber) || editor.selectedIndex() != index || !editor.selectedAnnotation()) co_return;
  editor.renameSelected(label->empty() ? std::nullopt : label);
}

}  // namespace tessarel
