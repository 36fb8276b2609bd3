/*
 * Shows one PDF with its measurements and hosts the mode in which the user draws new ones.
 * Construction and a change of file run the same chain: bindMeasurement attaches the file's
 * measurement controller, loadPdf fetches the bytes, and showContent turns the stored state into a
 * spinner, a message or a page view. Measurement records are kept per page in overlays_; saves,
 * scale changes and deletions replace a record with an edited copy. The current page belongs to
 * the owner: navigation reports through onPageChanged and takes effect when setInputs brings the
 * new index. That index is zero-based, while overlays, the editor and the requests count pages
 * from 1.
 */
#include "app/screens/assessments/tender/views/document_viewer.h"

#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/tender/views/pdf_annotations_popover.h"
#include "app/screens/assessments/tender/views/pdf_measure_toolbar.h"
#include "app/screens/assessments/tender/views/pdf_measurement_edit_overlay.h"
#include "app/screens/assessments/tender/widgets/pdf_page_overlay_painter.h"
#include "app/screens/assessments/tender/widgets/scale_edit_dialog.h"
#include "app/screens/assessments/widgets/measurement_views/link_annotation_dialog.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_rename_dialog.h"
#include "app/services/measurement/document_viewer_rules.h"
#include "app/services/measurement/page_scale_saves.h"
#include "app/services/measurement/pdf_measurement_controller.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "app/services/measurement/pdf_measurement_save_chain.h"
#include "app/services/pdf_document_source.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/measurement_requests.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/units.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

// The button shows an icon without text, so nameIconControl is given the wording; updateHeader
// calls it again for the toggles whose wording changes with their state.
void makeIconButton(Gtk::Button& button, const char* name, const char* icon, const char* tooltip) {
  button.set_name(name);
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button.set_relief(Gtk::RELIEF_NONE);
  nameIconControl(button, tooltip);
}

// The scale dialog's answer as the measurement controller takes it.
platform::Future<std::optional<ScaleChoice>> chosenScale(platform::Future<std::optional<ScaleEditResult>> shown) {
  const std::optional<ScaleEditResult> result = co_await shown;
  // A dialog that ends without a result passes on as an empty choice, which keeps "no answer"
  // apart from a scale.
  if (!result) co_return std::nullopt;
  co_return ScaleChoice{.denominator = result->denominator, .paperFormat = result->format};
}

// The preview wins over the file itself. The result is null without a file and also when the file
// has neither object; loadPdf turns both into the "No PDF file attached" message.
std::shared_ptr<S3Object> storedObjectOf(const AssessmentFile* file) {
  if (!file) return nullptr;
  return file->previewFile ? file->previewFile : file->file;
}

}  // namespace

DocumentViewer::DocumentViewer(DocumentViewerInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), inputs_(std::move(inputs)), overlays_(inputs_.services.container, [this] {
        // Both places that read the records are refreshed: the header for its scale chip and
        // annotations button, and the painted page. There is no page view until the bytes are
        // loaded, hence the check.
        updateHeader();
        if (pageView_) pageView_->redraw();
      }) {
  set_name("document_viewer");
  header_.set_name("document_viewer_header");
  title_.set_name("document_viewer_title");
  title_.set_xalign(0);
  title_.set_hexpand(true);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  scaleChip_.set_name("document_viewer_scale_chip");
  scaleChip_.set_tooltip_text("Drawing scale of this page");
  makeIconButton(annotationsButton_, "document_viewer_annotations", "view-list-bullet-symbolic",
                 "Measurements on this page");
  makeIconButton(labelsButton_, "document_viewer_labels", "format-text-bold-symbolic", "Hide measurement labels");
  makeIconButton(showAllButton_, "document_viewer_show_all", "view-list-symbolic", "Show all measurements");
  makeIconButton(measureButton_, "document_viewer_measure", "applications-engineering-symbolic", "Measure");
  makeIconButton(zoomOutButton_, "document_viewer_zoom_out", "zoom-out-symbolic", "Zoom out");
  makeIconButton(zoomInButton_, "document_viewer_zoom_in", "zoom-in-symbolic", "Zoom in");
  zoomLabel_.set_name("document_viewer_zoom_label");
  fitButton_.set_name("document_viewer_fit");
  fitButton_.set_label("Fit");
  // Done before the toggled handler is connected, so this first activation does not flip
  // showLabels_.
  labelsButton_.set_active(true);
  for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{
           &title_, &scaleChip_, &annotationsButton_, &labelsButton_, &showAllButton_, &measureButton_, &zoomOutButton_,
           &zoomLabel_, &zoomInButton_, &fitButton_}) {
    // The title alone expands and fills, so the other controls keep their natural width at the end
    // of the row.
    header_.pack_start(*widget, widget == &title_, widget == &title_);
  }
  header_.set_margin_start(8);
  header_.set_margin_end(8);
  labelsButton_.signal_toggled().connect([this] {
    // updateHeader sets the toggle buttons from the state, and set_active emits toggled when the
    // value changes. Without this guard such an update would be taken for a click and flip the
    // state back.
    if (updating_) return;
    showLabels_ = !showLabels_;
    updateHeader();
    if (pageView_) {
      // The edit overlay gets showLabels_ as a fixed option when it is made, so it has to be made
      // again. The painter for the other pages reads the flag at each paint, so the redraw is
      // enough for them.
      pageView_->rebuildOverlays();
      pageView_->redraw();
    }
  });
  showAllButton_.signal_toggled().connect([this] {
    if (updating_) return;
    showAllIndexAnnotations_ = !showAllIndexAnnotations_;
    updateHeader();
    if (pageView_) pageView_->redraw();
  });
  measureButton_.signal_toggled().connect([this] {
    if (updating_) return;
    toggleMeasureMode();
    // The button has already flipped on screen. This sets it back to what measureMode() says, for
    // example when no controller is attached and nothing was switched.
    updateHeader();
  });
  annotationsButton_.signal_clicked().connect([this] { toggleAnnotationsPopover(); });
  zoomOutButton_.signal_clicked().connect([this] { zoomOut(); });
  zoomInButton_.signal_clicked().connect([this] { zoomIn(); });
  fitButton_.signal_clicked().connect([this] { resetZoom(); });

  content_.set_vexpand(true);
  pageBar_.set_name("document_viewer_page_bar");
  pageBar_.set_halign(Gtk::ALIGN_CENTER);
  makeIconButton(previousButton_, "document_viewer_previous", "go-previous-symbolic", "Previous page");
  makeIconButton(nextButton_, "document_viewer_next", "go-next-symbolic", "Next page");
  pageLabel_.set_name("document_viewer_page_label");
  pageBar_.pack_start(previousButton_, false, false);
  pageBar_.pack_start(pageLabel_, false, false);
  pageBar_.pack_start(nextButton_, false, false);
  previousButton_.signal_clicked().connect([this] { previousPage(); });
  nextButton_.signal_clicked().connect([this] { nextPage(); });

  pack_start(header_, false, false);
  pack_start(toolbarSlot_, false, false);
  pack_start(content_, true, true);
  pack_start(pageBar_, false, false);
  show_all();

  // The order counts. bindState settles unitSystem_ before bindMeasurement hands it to the
  // controller, and loadPdf points overlays_ at the file before the page records are requested.
  bindState();
  bindMeasurement();
  loadPdf();
  requestPageOverlays(inputs_.currentPage + 1);
  updateHeader();
  updatePageBar();
}

// The callbacks keep the container's address, so the container must outlive them. With an empty
// assessmentId the two highlight callbacks do nothing and refreshLineItems returns a finished
// future, so a caller needs no check of its own.
DocumentViewerServices DocumentViewerServices::from(platform::ProviderContainer& container, std::string assessmentId) {
  platform::ProviderContainer* held = &container;
  DocumentViewerServices services;
  services.container = held;
  services.clearHighlightedAnnotations = [held, assessmentId] {
    if (!assessmentId.empty()) {
      held->notifier(tenderAssessmentControllerProvider(assessmentId)).clearHighlightedAnnotations();
    }
  };
  services.setHighlightedAnnotations = [held, assessmentId](std::set<std::string> ids) {
    if (!assessmentId.empty()) {
      held->notifier(tenderAssessmentControllerProvider(assessmentId)).setHighlightedAnnotations(std::move(ids));
    }
  };
  services.refreshLineItems = [held, assessmentId] {
    if (assessmentId.empty()) return platform::Future<void>::ready();
    return held->notifier(tenderAssessmentControllerProvider(assessmentId)).refreshLineItems();
  };
  return services;
}

void DocumentViewer::bindState() {
  // Everything taken from the previous bindings is cleared before the early returns below, so
  // highlights and used ids of one assessment do not stay on the page when the next inputs have no
  // container or assessment.
  platform::unbindProviders(*this);
  assessment_.reset();
  highlightedAnnotationIds_.clear();
  usedAnnotationIds_.clear();
  measurementVersion_.reset();
  if (!inputs_.container) {
    updateUnitSystem();
    return;
  }
  platform::ProviderContainer& container = *inputs_.container;
  platform::bindProvider(*this, container, measurementVersionProvider, [this](const int& version) {
    // The current value first, then changes: only a change reloads.
    if (std::exchange(measurementVersion_, version)) refreshPageOverlays();
  });
  platform::bindProvider(*this, container, signedInUserProvider, [this](const std::shared_ptr<User>& user) {
    user_ = user;
    updateUnitSystem();
  });
  // Without an assessment the tender state is never read.
  if (!hasAssessment()) return;
  platform::bindProvider(*this, container, tenderAssessmentControllerProvider(inputs_.assessmentId),
                         [this](const TenderAssessmentState& state) {
                           assessment_ = state.assessment;
                           highlightedAnnotationIds_ = state.highlightedAnnotationIds;
                           usedAnnotationIds_ = DocumentViewerRules::usedAnnotationIds(state.lineItems);
                           // The new state may carry another country or unit system. The redraw at
                           // the end of this call also brings the new highlighted and used ids
                           // onto the page.
                           updateUnitSystem();
                         });
}

void DocumentViewer::updateUnitSystem() {
  // Both are views into the strings of assessment_ and are used within this call only. Without an
  // assessment they stay empty and the resolver has just user_ to go by.
  std::optional<std::string_view> country;
  std::optional<std::string_view> chosen;
  if (assessment_) {
    if (assessment_->country) country = *assessment_->country;
    if (assessment_->unitSystem) chosen = *assessment_->unitSystem;
  }
  std::optional<std::string> resolved = resolveAssessmentUnitSystem(country, user_.get(), chosen);
  if (measurement_) measurement_->setUnitSystem(resolved);
  if (!pageView_) {
    // There is no overlay to rebuild yet. The view that showContent makes later reads the stored
    // value when it builds and paints its overlays.
    unitSystem_ = std::move(resolved);
    return;
  }
  // The edit overlay takes the unit system when it is made: it is made again only when that changes, never in the
  // middle of a gesture for another change of the tender state.
  if (resolved != unitSystem_) {
    unitSystem_ = std::move(resolved);
    pageView_->rebuildOverlays();
  }
  pageView_->redraw();
}

void DocumentViewer::refreshPageOverlays() {
  overlays_.refresh();
  requestPageOverlays(inputs_.currentPage + 1);
}

DocumentViewer::~DocumentViewer() {
  // The popover's callbacks capture this viewer, so it is closed while the viewer is still whole.
  closeAnnotationsPopover();
  // Ends the work spawned here, and the running load too, whose scope was made from this scope's
  // token. The coroutines test their token after a wait before they touch the viewer again.
  scope_.cancel();
  // The toolbar listens to the editor, which is the file's measurement controller's and goes after it.
  measureToolbar_.reset();
  // These callbacks capture this viewer while the controller that calls them is not owned by it,
  // so they are let go explicitly.
  editorSubscription_ = {};
  savedOutcomes_ = {};
  scalesFound_ = {};
}

// Attaches the viewer to the measurement controller of the shown file. Afterwards measurement_ is
// null unless there is an assessment, a services container and a file id; the other methods rely
// on that null to mean that measuring is not possible.
void DocumentViewer::bindMeasurement() {
  editorSubscription_ = {};
  savedOutcomes_ = {};
  scalesFound_ = {};
  // The controller is bound to toolbarSlot_ and not to the viewer itself, so bindState can unbind
  // everything of the viewer without losing the controller and its measure mode.
  platform::unbindProviders(toolbarSlot_);
  measurement_ = nullptr;
  if (!hasAssessment() || !inputs_.services.container || shownFileId().empty()) {
    // measurement_ is null here, so measureMode() is false and this takes down a toolbar left from
    // the previous file.
    applyMode();
    return;
  }
  // The measure mode is the file's measurement controller's: a viewer built again goes on where the user was.
  measurement_ = &platform::bindController(toolbarSlot_, *inputs_.services.container,
                                           pdfMeasurementControllerProvider(shownFileId()),
                                           [this](PdfMeasurementController& work) {
                                             measurement_ = &work;
                                             // shownMeasureMode_ is the mode the widgets were last
                                             // set up for. Only a real switch pays for rebuilding
                                             // the overlays; other changes of the controller, such
                                             // as the progress of scale detection, just update the
                                             // toolbar.
                                             if (work.measureMode() != shownMeasureMode_) {
                                               applyMode();
                                             } else {
                                               updateMeasureToolbar();
                                             }
                                           });
  measurement_->open(inputs_.assessmentId);
  // updateUnitSystem passes on later changes, but the present value was resolved before this
  // controller was attached.
  measurement_->setUnitSystem(unitSystem_);
  editorSubscription_ = measurement_->editor().addListener([this] { onEditorChanged(); });
  savedOutcomes_ = measurement_->listenSaved([this](const PdfMeasurementSaveOutcome& outcome) { onSaved(outcome); });
  scalesFound_ = measurement_->listenScale([this](const PdfPageScaleFound& found) {
    cacheScale(found.pageNumber, found.pageId, found.paperFormat, found.denominator);
  });
  applyMode();
  // Measuring goes on: on the page in the editor as it was, or on the page shown now.
  if (measurement_->measureMode() && !measurement_->editorIsOn(inputs_.currentPage + 1)) {
    platform::spawn(scope_, startEditingPage(scope_.token(), this, inputs_.currentPage + 1, false));
  }
}

void DocumentViewer::setInputs(DocumentViewerInputs inputs) {
  // The new inputs are put in place first because the helpers called below read inputs_; the old
  // ones are kept only for the comparisons.
  DocumentViewerInputs previous = std::exchange(inputs_, std::move(inputs));
  const std::string previousId = previous.file && previous.file->id ? *previous.file->id : "";
  const std::string id = inputs_.file && inputs_.file->id ? *inputs_.file->id : "";
  if (previous.assessmentId != inputs_.assessmentId || previous.container != inputs_.container) bindState();
  if (previous.assessmentId != inputs_.assessmentId) overlays_.setFile(inputs_.assessmentId, overlays_.fileId());
  if (previousId != id || previous.file.get() != inputs_.file.get()) {
    // Only another id reloads the document. A new object for the same file keeps the open view,
    // with its zoom and position, and goes on to the page check.
    if (previousId != id) {
      // The old file's pending edits are saved under it before its mode ends.
      if (measureMode()) platform::spawn(scope_, measurement_->exitMeasureMode());
      bindMeasurement();
      loadPdf();
      requestPageOverlays(inputs_.currentPage + 1);
      updateHeader();
      updatePageBar();
      // A page change in the same call needs nothing more: showContent opens the new view at
      // inputs_.currentPage once the bytes are there.
      return;
    }
  }
  if (previous.currentPage != inputs_.currentPage) {
    requestPageOverlays(inputs_.currentPage + 1);
    if (measureMode()) platform::spawn(scope_, startEditingPage(scope_.token(), this, inputs_.currentPage + 1, false));
    if (pageView_ && pageView_->isReady()) {
      // While the view moves to the page it can report pages on its way. onViewPageChanged ignores
      // reports until the timer lowers this flag; otherwise they would go to the owner as if the
      // user had turned the page.
      isNavigating_ = true;
      pageView_->goToPage(inputs_.currentPage);
      navigationTimer_ = platform::Clock::current().timer(kNavigationGuard, [this] { isNavigating_ = false; });
    }
    updateHeader();
    updatePageBar();
  }
}

void DocumentViewer::setPageOverlay(int pageNumber, std::shared_ptr<const PdfPageOverlayData> overlay) {
  overlays_.set(pageNumber, std::move(overlay));
}

// Null means either that the page was not looked up or that it has no record. Where the difference
// matters, startEditingPage asks overlays_.contains instead.
std::shared_ptr<const PdfPageOverlayData> DocumentViewer::overlayOf(int pageNumber) const {
  return overlays_.find(pageNumber);
}

void DocumentViewer::loadPdf() {
  if (loadScope_) loadScope_->cancel();
  overlays_.setFile(inputs_.assessmentId, inputs_.file ? inputs_.file->id.value_or("") : "");
  std::shared_ptr<S3Object> object = storedObjectOf(inputs_.file.get());
  // showContent keeps a view that exists, so the old one has to go here for the new bytes to get a
  // view of their own.
  pageView_.reset();
  renderFailed_ = false;
  // Without a stored object no load is started. The error text and the empty bytes lead
  // showContent to the message with its Retry button.
  if (!object) {
    error_ = "No PDF file attached";
    isLoading_ = false;
    pageCount_ = 0;
    pdfBytes_.reset();
    showContent();
    return;
  }
  isLoading_ = true;
  error_.reset();
  pageCount_ = 0;
  pdfBytes_.reset();
  overlays_.clear();
  // The spinner goes up before the load is spawned, so that a load which finishes at once replaces
  // it and is not covered by it.
  showContent();
  // A load of the file before goes with its scope: its bytes never reach this file's view.
  loadScope_ = std::make_unique<platform::CancellationScope>(std::initializer_list{scope_.token()});
  platform::spawn(*loadScope_, loadBytes(loadScope_->token(), this));
}

// The token is the coroutine's own copy and can be read when the viewer is gone. That is why it is
// tested after the wait, before self is used again.
platform::Future<void> DocumentViewer::loadBytes(platform::CancellationToken token, DocumentViewer* self) {
  // Not null here: loadPdf returns before the spawn when the file has no stored object.
  std::shared_ptr<S3Object> object = storedObjectOf(self->inputs_.file.get());
  const std::string fileId = object->id.value_or("unknown");
  platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(object);
  // failureOf hands an error over as a value, so the cancellation test can come before either
  // outcome is used. In the branch without a failure the result is already there and get() just
  // takes it.
  const std::exception_ptr failure = co_await platform::failureOf(loading);
  if (token.isCancelled()) co_return;
  if (failure) {
    logError("Error loading PDF: " + describeException(failure).text, {{"fileId", fileId}, {"stackTrace", ""}});
    self->error_ = "Failed to load PDF document";
    self->isLoading_ = false;
  } else {
    self->pdfBytes_ = loading.get();
    self->isLoading_ = false;
    logInfo("PDF loaded successfully");
  }
  self->showContent();
  self->updatePageBar();
}

// Serves both kinds of failure. loadPdf also lowers renderFailed_, so a document that could not be
// rendered is fetched and opened afresh.
void DocumentViewer::retry() {
  loadPdf();
  requestPageOverlays(inputs_.currentPage + 1);
}

void DocumentViewer::requestPageOverlays(int pageNumber) {
  if (!hasAssessment()) return;
  // The shown page is asked for first, then its neighbours: page 5 gives 5, 4, 6 and page 1 gives
  // 1, 2. The upper bound applies only once pageCount_ is known; with 5 pages, page 5 gives 5, 4.
  for (int page : {pageNumber, pageNumber - 1, pageNumber + 1}) {
    if (page < 1 || (pageCount_ > 0 && page > pageCount_)) continue;
    platform::spawn(scope_, loadPageOverlay(page));
  }
}

platform::Future<void> DocumentViewer::loadPageOverlay(int pageNumber) {
  requestedOverlayPages_.push_back(pageNumber);
  return overlays_.load(pageNumber);
}

std::string DocumentViewer::shownFileId() const { return inputs_.file ? inputs_.file->id.value_or("") : ""; }

void DocumentViewer::onSaved(const PdfMeasurementSaveOutcome& outcome) {
  // After such a save the agent's annotations are part of the user's list in the request. Keeping
  // the agent's list as well would show them twice.
  if (outcome.agentResultAbsorbed) dropAgentAnnotations(outcome.request.fileId, outcome.request.pageNumber);
  syncOverlayCache(outcome.request, outcome.pageId, outcome.resultId);
}

void DocumentViewer::syncOverlayCache(const PdfMeasurementSaveRequest& request, std::optional<std::string> pageId,
                                      std::optional<std::string> resultId) {
  // Records are stored by page number for the shown file, so an outcome of another file would land
  // on the wrong page.
  if (request.fileId != shownFileId()) return;
  const std::shared_ptr<const PdfPageOverlayData> old = overlayOf(request.pageNumber);
  // A save that brings no page id falls back on the cached one. With neither, no record is
  // written.
  if (!pageId && old && !old->pdfPageId.empty()) pageId = old->pdfPageId;
  if (!pageId) return;
  // Records are shared as const, so the change is made on a copy that then takes the old one's
  // place. Code that still holds the old record sees it unchanged.
  auto overlay = old ? std::make_shared<PdfPageOverlayData>(*old) : std::make_shared<PdfPageOverlayData>();
  overlay->pdfPageId = std::move(*pageId);
  // Scale and paper format are replaced only when the request carries them. The annotations and
  // the result id are replaced in any case, so an empty result id clears the old one.
  if (request.scaleDenominator) overlay->scaleDenominator = request.scaleDenominator;
  if (request.paperFormat) overlay->paperFormat = request.paperFormat;
  overlay->annotations = request.annotations;
  overlay->resultId = std::move(resultId);
  setPageOverlay(request.pageNumber, std::move(overlay));
}

void DocumentViewer::dropAgentAnnotations(const std::string& fileId, int pageNumber) {
  const std::shared_ptr<const PdfPageOverlayData> old = overlayOf(pageNumber);
  if (fileId != shownFileId() || !old) return;
  // The first argument is the agent's list, here empty, and the second the user's list as it was.
  // The agent's result id is cleared along with its list.
  auto overlay = std::make_shared<PdfPageOverlayData>(old->copyWith({}, old->annotations));
  overlay->agentResultId.reset();
  setPageOverlay(pageNumber, std::move(overlay));
}

// Empty both when the page has no record and when the record has no annotations. updateHeader
// hides the button on that answer and openAnnotationsPopover does not open.
std::optional<std::vector<PageAnnotationEntry>> DocumentViewer::currentPageAnnotationEntries() {
  const int pageNumber = inputs_.currentPage + 1;
  const std::shared_ptr<const PdfPageOverlayData> overlay = overlayOf(pageNumber);
  if (!overlay) return std::nullopt;
  // While the page is being edited, the user's annotations come from the editor, which can hold
  // changes the record does not have yet. The agent's annotations come from the record in either
  // case.
  const bool editing = measureMode() && measurement_->editorIsOn(pageNumber);
  std::vector<PageAnnotationEntry> entries;
  for (const auto& annotation : overlay->agentAnnotations) entries.push_back({annotation, true});
  for (const auto& annotation : editing ? measurement_->editor().annotations() : overlay->annotations) {
    entries.push_back({annotation, false});
  }
  if (entries.empty()) return std::nullopt;
  return entries;
}

void DocumentViewer::toggleAnnotationsPopover() {
  if (annotationsPopoverOpen()) {
    closeAnnotationsPopover();
  } else {
    openAnnotationsPopover();
  }
}

void DocumentViewer::openAnnotationsPopover() {
  std::optional<std::vector<PageAnnotationEntry>> entries = currentPageAnnotationEntries();
  // The rows link through the container's line items.
  if (!entries || !inputs_.container || !hasAssessment()) return;
  const DocumentViewerServices& services = inputs_.services;
  PdfAnnotationsPopoverInputs popover{.assessmentId = inputs_.assessmentId, .entries = std::move(*entries)};
  // The service callbacks are copied into the popover's, since setInputs can replace
  // inputs_.services while the popover is open. One that is not set leads to nothing here, and
  // below to a finished future.
  popover.onHighlight = [highlight = services.setHighlightedAnnotations](const std::string& id) {
    if (highlight) highlight({id});
  };
  popover.onLinksChanged = [refresh = services.refreshLineItems] {
    return refresh ? refresh() : platform::Future<void>::ready();
  };
  popover.onDelete = [this](std::shared_ptr<Annotation> annotation) {
    return deleteAnnotation(annotation ? annotation->id.value_or("") : "");
  };
  popover.onClose = [this] { closePopover_ = {}; };
  closePopover_ = showPdfAnnotationsPopover(annotationsButton_, std::move(popover), *inputs_.container);
}

void DocumentViewer::closeAnnotationsPopover() {
  // closePopover_ is emptied before the call because closing can come back through onClose, which
  // assigns the same member. The function must not be replaced while it runs.
  if (std::function<void()> close = std::exchange(closePopover_, {})) close();
}

// The popover gets its entries once, when it opens, so a changed list is shown by closing and
// opening it again.
void DocumentViewer::rebuildAnnotationsPopover() {
  if (!annotationsPopoverOpen()) return;
  closeAnnotationsPopover();
  openAnnotationsPopover();
}

void DocumentViewer::renameSelectedAnnotation() {
  if (!measurement_) return;
  const PdfMeasurementEditorController& editor = measurement_->editor();
  const std::shared_ptr<Annotation> selected = editor.selectedAnnotation();
  // The page and index of this moment go along with the dialog's future, so a selection made while
  // the dialog is open does not change which annotation the answer is for.
  if (!selected || !editor.pageNumber() || !editor.selectedIndex()) return;
  // The controller takes the answer, whichever viewer is shown when it comes.
  measurement_->awaitRename(showPageMeasurementRenameDialog(*this, selected->label.value_or("")), *editor.pageNumber(),
                            *editor.selectedIndex());
}

void DocumentViewer::showLinkAnnotationDialog(const std::string& annotationId) {
  if (!inputs_.container || !hasAssessment()) return;
  std::function<platform::Future<void>()> refresh = inputs_.services.refreshLineItems;
  // The namespace is spelled out because the plain name would find this method inside the class,
  // not the free function.
  platform::spawn(scope_,
                  tessarel::showLinkAnnotationDialog(
                      annotationId, inputs_.assessmentId, *this,
                      [refresh] { return refresh ? refresh() : platform::Future<void>::ready(); }, *inputs_.container));
}

// Picks what to show in a fixed order: loading, then an error or missing bytes, then a failed
// rendering, then the page view. Callers set the state fields first and call this last. The old
// message is removed in every case, as the branches that need one build it anew.
void DocumentViewer::showContent() {
  if (message_) content_.remove(*message_);
  message_.reset();
  if (isLoading_) {
    auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    auto* label = Gtk::make_managed<Gtk::Label>("Loading PDF...");
    label->set_name("document_viewer_loading");
    box->pack_start(*spinner, false, false);
    box->pack_start(*label, false, false);
    showCentred(std::move(box));
    return;
  }
  if (error_ || !pdfBytes_) {
    showMessage(error_.value_or("Failed to load document"), "", true);
    return;
  }
  if (renderFailed_) {
    showMessage("Unable to display this PDF", "The document may be corrupted or use an unsupported format.", true);
    return;
  }
  // A view that is already open stays, so a repeated call does not open the document again and
  // lose its position.
  if (pageView_) return;
  pageView_ = std::make_unique<platform::PdfPageView>();
  // In measure mode dragging on the page belongs to the edit overlay, so the view's own gestures
  // are off. applyMode repeats this when the mode changes.
  pageView_->setGesturesEnabled(!measureMode());
  pageView_->setPaintCallback([this](cairo_t* canvas, const platform::PdfRect& rect, int index) {
    paintMeasurementOverlay(canvas, rect, index);
  });
  pageView_->setOverlayBuilder([this](int pageIndex) { return buildPageOverlay(pageIndex); });
  pageView_->signalDocumentOpened().connect([this](int count) {
    pageCount_ = count;
    updatePageBar();
  });
  pageView_->signalReady().connect([this] {
    zoom_ = pageView_->zoom();
    updateHeader();
  });
  pageView_->signalTransformChanged().connect([this] { onTransformChanged(); });
  pageView_->signalPageChanged().connect([this](int page) { onViewPageChanged(page); });
  pageView_->signalRenderFailed().connect([this](const std::string& error) { onRenderFailed(error); });
  content_.pack_start(*pageView_, true, true);
  pageView_->show_all();
  // Opened last, when all callbacks are connected, so that no report about the page count,
  // readiness or a failure is missed. The file is not null here, because bytes are loaded only for
  // a file.
  pageView_->open(pdfDocumentRefForFile(*inputs_.file, pdfBytes_), inputs_.currentPage);
}

void DocumentViewer::showMessage(const std::string& text, const std::string& detail, bool retry) {
  if (pageView_) {
    content_.remove(*pageView_);
    // The move leaves pageView_ null at once, so the painting, zoom and redraw code treats the
    // view as gone while the object itself still exists.
    platform::destroyLater(std::move(pageView_));
  }
  auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->get_style_context()->add_class("error");
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name("document_viewer_error");
  box->pack_start(*icon, false, false);
  box->pack_start(*label, false, false);
  if (!detail.empty()) {
    auto* more = Gtk::make_managed<Gtk::Label>(detail);
    more->set_name("document_viewer_error_detail");
    box->pack_start(*more, false, false);
  }
  if (retry) {
    auto* button = Gtk::make_managed<Gtk::Button>("Retry");
    button->set_name("document_viewer_retry");
    button->set_halign(Gtk::ALIGN_CENTER);
    // Retrying ends in showContent, which destroys this button with its message box, so it must
    // not run inside the button's own click. "this->" is needed because the parameter retry hides
    // the method.
    button->signal_clicked().connect([this] { platform::runLater(scope_, [this] { this->retry(); }); });
    box->pack_start(*button, false, false);
  }
  showCentred(std::move(box));
}

void DocumentViewer::showCentred(std::unique_ptr<Gtk::Box> box) {
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_vexpand(true);
  // message_ owns the box. showContent takes it out of content_ before it lets go of it.
  message_ = std::move(box);
  content_.pack_start(*message_, true, true);
  message_->show_all();
}

void DocumentViewer::onRenderFailed(const std::string& error) {
  const std::string name = inputs_.file && inputs_.file->name ? *inputs_.file->name : "unknown";
  logError("PDF rendering error: " + error,
           {{"fileId", inputs_.file ? inputs_.file->id.value_or("") : ""}, {"fileName", name}, {"stackTrace", ""}});
  renderFailed_ = true;
  // The view reports from inside its own completion: it goes at a later turn.
  showContent();
}

void DocumentViewer::onTransformChanged() {
  if (!pageView_ || !pageView_->isReady()) return;
  const double next = pageView_->zoom();
  // Moving the page without zooming stops here. zoom_ keeps the value last shown when a change is
  // too small to show, so several small steps add up against it until one of them counts.
  if (!DocumentViewerRules::zoomChangeIsShown(zoom_, next)) return;
  zoom_ = next;
  updateHeader();
}

void DocumentViewer::onViewPageChanged(int pageNumber) {
  if (isNavigating_) return;
  // The view reports pages from 1: its page 4 is index 3. A report of the page that is already
  // current is dropped, so a page set by the owner does not come back to it as a change.
  if (pageNumber - 1 != inputs_.currentPage && inputs_.onPageChanged) inputs_.onPageChanged(pageNumber - 1);
}

void DocumentViewer::nextPage() {
  // With 5 pages, index 3 moves on to 4 and index 4 stays. While pageCount_ is 0 nothing happens.
  // inputs_ is not touched here; the owner answers with setInputs.
  if (inputs_.currentPage < pageCount_ - 1 && inputs_.onPageChanged) inputs_.onPageChanged(inputs_.currentPage + 1);
}

void DocumentViewer::previousPage() {
  if (inputs_.currentPage > 0 && inputs_.onPageChanged) inputs_.onPageChanged(inputs_.currentPage - 1);
}

void DocumentViewer::zoomIn() {
  if (pageView_ && pageView_->isReady()) pageView_->zoomAboutCentre(DocumentViewerRules::zoomInTarget(zoom_));
}

void DocumentViewer::zoomOut() {
  if (pageView_ && pageView_->isReady()) pageView_->zoomAboutCentre(DocumentViewerRules::zoomOutTarget(zoom_));
}

void DocumentViewer::resetZoom() {
  if (pageView_ && pageView_->isReady()) pageView_->zoomAboutCentre(1.0);
}

void DocumentViewer::paintMeasurementOverlay(cairo_t* canvas, const platform::PdfRect&, int pageIndex) {
  // The edit overlay draws the editor's page.
  if (measureMode() && measurement_->editorIsOn(pageIndex + 1)) return;
  const std::shared_ptr<const PdfPageOverlayData> overlay = overlayOf(pageIndex + 1);
  if (!overlay || !overlay->hasAnnotations() || !pageView_) return;
  const std::optional<platform::PdfRect> page = pageView_->layout().pageRect(pageIndex);
  if (!page) return;
  const double zoom = pageView_->isReady() ? pageView_->zoom() : 1;
  const AppSemanticColors colors = semanticColors(ThemeStyleProvider::currentTheme());
  PdfPageOverlayHighlight highlight;
  highlight.showAllIndexAnnotations = showAllIndexAnnotations_;
  // Empty sets are not handed over, so the highlight keeps its defaults when nothing is
  // highlighted or used.
  if (!highlightedAnnotationIds_.empty()) highlight.highlightedAnnotationIds = highlightedAnnotationIds_;
  highlight.highlightColor = ThemeStyleProvider::currentTheme().colorScheme.primary;
  if (!usedAnnotationIds_.empty()) highlight.usedIndexAnnotationIds = usedAnnotationIds_;
  // The painter takes the page in document units on a canvas scaled by the zoom, and keeps strokes and labels at
  // their screen size by undoing that scale itself.
  const platform::PdfPoint offset = pageView_->transform().offset();
  // The offset is in screen units, so it has to come before the scale. With offset 20 and zoom 2,
  // a point at 100 lands on 20 + 2 * 100 = 220; in the other order the offset would be scaled too
  // and give 240.
  cairo_translate(canvas, offset.x, offset.y);
  cairo_scale(canvas, zoom, zoom);
  PdfPageOverlayPainter::paint(canvas, {page->left, page->top, page->right(), page->bottom()}, colors.amber, *overlay,
                               colors.blue, showLabels_, zoom, unitSystem_, highlight);
}

void DocumentViewer::updateHeader() {
  updating_ = true;
  const std::string name = inputs_.file && inputs_.file->name ? *inputs_.file->name : "";
  title_.set_text(name.empty() ? "Document" : name);
  const std::shared_ptr<const PdfPageOverlayData> overlay = overlayOf(inputs_.currentPage + 1);
  // A missing denominator counts as 0 and gives no chip. The text below is set only when this is
  // true, which guarantees that both optionals hold a value when they are read.
  const bool chip = !measureMode() && overlay && overlay->scaleDenominator.value_or(0) > 0 && overlay->paperFormat;
  scaleChip_.set_visible(chip);
  annotationsButton_.set_visible(currentPageAnnotationEntries().has_value());
  if (chip) scaleChip_.set_text(DocumentViewerRules::scaleChipText(*overlay->scaleDenominator, *overlay->paperFormat));
  labelsButton_.set_active(showLabels_);
  nameIconControl(labelsButton_, showLabels_ ? "Hide measurement labels" : "Show measurement labels");
  showAllButton_.set_visible(!measureMode());
  showAllButton_.set_active(showAllIndexAnnotations_);
  nameIconControl(showAllButton_, showAllIndexAnnotations_ ? "Show only used measurements" : "Show all measurements");
  measureButton_.set_visible(hasAssessment());
  measureButton_.set_active(measureMode());
  nameIconControl(measureButton_, measureMode() ? "Exit measure mode" : "Measure");
  // The ruler in the primary colour while measuring.
  if (measureMode()) {
    measureButton_.get_style_context()->add_class("suggested-action");
  } else {
    measureButton_.get_style_context()->remove_class("suggested-action");
  }
  zoomLabel_.set_text(DocumentViewerRules::zoomLabel(zoom_));
  updating_ = false;
}

void DocumentViewer::updatePageBar() {
  // pageCount_ is 0 until the document is opened, so the label starts as "Page 1 of 0" and the
  // next button is off, because index 0 is not below -1.
  pageLabel_.set_text("Page " + std::to_string(inputs_.currentPage + 1) + " of " + std::to_string(pageCount_));
  previousButton_.set_sensitive(inputs_.currentPage >= 1);
  nextButton_.set_sensitive(inputs_.currentPage < pageCount_ - 1);
}

// Requires an attached controller: measurement_ is not tested here. Callers come from places where
// measuring is on or measurement_ is known to be set.
PdfMeasurementEditorController& DocumentViewer::editor() { return measurement_->editor(); }

// False without a controller as well, so a true answer also tells the caller that measurement_ can
// be dereferenced.
bool DocumentViewer::measureMode() const { return measurement_ && measurement_->measureMode(); }

bool DocumentViewer::isDetectingScale() const { return measurement_ && measurement_->isDetectingScale(); }

void DocumentViewer::onEditorChanged() {
  // The header depends on the editor too: while its page is edited, the annotations button is
  // shown or hidden by the editor's list.
  updateHeader();
  if (pageView_) pageView_->redraw();
}

platform::Future<void> DocumentViewer::deleteAnnotation(std::string annotationId) {
  platform::Future<void> deleting = deleteAnnotationAt(scope_.token(), this, std::move(annotationId));
  // The work runs in the viewer's scope and its future is also returned to the popover. It
  // therefore does not depend on the popover, which this same work closes or rebuilds near its
  // end.
  platform::spawn(scope_, deleting);
  return deleting;
}

platform::Future<void> DocumentViewer::deleteAnnotationAt(platform::CancellationToken token, DocumentViewer* self,
                                                          std::string annotationId) {
  // The inner coroutine does the steps, so a failure in one of them comes out in one place below.
  // The lambda captures nothing on purpose: it is a temporary that is gone after this statement,
  // while parameters are copied into the coroutine and survive its waits.
  platform::Future<void> attempt = [](platform::CancellationToken token, DocumentViewer* self,
                                      std::string annotationId) -> platform::Future<void> {
    platform::Future<void> deleting =
        measurement_requests::deleteAnnotation(self->inputs_.services.container, annotationId);
    // The stored annotation is deleted first. When that fails, the code below does not run and the
    // page still shows the annotation.
    co_await deleting;
    if (token.isCancelled()) co_return;
    const int pageNumber = self->inputs_.currentPage + 1;
    // Builds a new list without the given id, since the record's own lists are shared and const.
    // An annotation that has no id differs from the given one and is kept.
    const auto without = [&annotationId](const PdfPageOverlayData::AnnotationList& annotations) {
      PdfPageOverlayData::AnnotationList kept;
      for (const auto& annotation : annotations) {
        if (annotation->id != annotationId) kept.push_back(annotation);
      }
      return kept;
    };
    if (const std::shared_ptr<const PdfPageOverlayData> old = self->overlayOf(pageNumber)) {
      self->setPageOverlay(pageNumber, std::make_shared<PdfPageOverlayData>(
                                           old->copyWith(without(old->agentAnnotations), without(old->annotations))));
    }
    // The editor has its own list for the page, so taking the annotation out of the record alone
    // would leave it in the edit overlay.
    if (self->measureMode() && self->measurement_->editorIsOn(pageNumber)) {
      PdfMeasurementEditorController& editor = self->editor();
      // A copy, because deleting changes the editor's list during the walk. deleteSelected works
      // on the selection, so the annotation is selected first.
      const PdfMeasurementEditorController::AnnotationList annotations = editor.annotations();
      for (std::size_t index = 0; index < annotations.size(); ++index) {
        if (annotations[index]->id != annotationId) continue;
        editor.select(index);
        editor.deleteSelected();
        break;
      }
    }
    const DocumentViewerServices& services = self->inputs_.services;
    if (services.setHighlightedAnnotations) {
      // The setter takes the whole set, so the current one is copied, reduced and sent back.
      // Erasing an id that is not in it changes nothing.
      std::set<std::string> highlighted = self->highlightedAnnotationIds_;
      highlighted.erase(annotationId);
      services.setHighlightedAnnotations(std::move(highlighted));
    }
    // Started but not awaited, so the popover, header and toast do not wait for the line items.
    if (services.refreshLineItems) platform::spawn(self->scope_, services.refreshLineItems());
    if (self->currentPageAnnotationEntries()) {
      self->rebuildAnnotationsPopover();
    } else {
      self->closeAnnotationsPopover();
    }
    self->updateHeader();
    showToast(*self, "Measurement deleted", {.severity = UserNotificationSeverity::success});
  }(token, self, std::move(annotationId));
  // With this option a cancellation comes back as a failure value as well, which is why the next
  // line sorts it out before anything is logged.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure)) co_return;
  logError("Delete annotation failed: " + describeException(failure).text);
  // The log entry above needs no viewer and is written even when it is gone; the toast needs it,
  // so the token is tested in between.
  if (token.isCancelled()) co_return;
  showToast(*self, "Failed to delete measurement", {.severity = UserNotificationSeverity::error});
}

void DocumentViewer::toggleMeasureMode() {
  if (!measurement_) return;
  if (measureMode()) {
    // The mode ends inside this future, and the controller's binding then calls applyMode for the
    // widgets.
    platform::spawn(scope_, measurement_->exitMeasureMode());
    return;
  }
  if (inputs_.services.clearHighlightedAnnotations) inputs_.services.clearHighlightedAnnotations();
  // The mode must be on before the page is opened, because startEditingPage gives up when it finds
  // it off after its waits.
  measurement_->enterMeasureMode();
  platform::spawn(scope_, startEditingPage(scope_.token(), this, inputs_.currentPage + 1, true));
}

// Moves the editor to a page: saves what is pending, makes sure the page's record is there, starts
// the session and then looks for a scale. autoDetect is true only when the user has just switched
// measuring on; a page change or a viewer attached to a running mode passes false.
platform::Future<void> DocumentViewer::startEditingPage(platform::CancellationToken token, DocumentViewer* self,
                                                        int pageNumber, bool autoDetect) {
  // startSession replaces the editor's content, so pending edits of the page before have to be
  // saved first.
  platform::Future<void> flushing = self->measurement_->flushEditSave();
  co_await flushing;
  if (token.isCancelled()) co_return;
  // An entry that is none counts: the page was looked up and has no record.
  const bool wasCached = self->overlays_.contains(pageNumber);
  if (!wasCached) {
    platform::Future<void> loading = self->loadPageOverlay(pageNumber);
    co_await loading;
    if (token.isCancelled()) co_return;
  }
  // The user may have left measure mode during the waits above, and then no session may start.
  if (!self->measureMode()) co_return;
  const std::shared_ptr<const PdfPageOverlayData> overlay = self->overlayOf(pageNumber);
  PdfMeasurementSession session{.pageNumber = pageNumber};
  PdfMeasurementEditorController::AnnotationList annotations;
  // A page without a record gets a session with just its number and an empty list.
  if (overlay) {
    annotations = overlay->annotations;
    // The agent's annotations become the user's with the page's next save, which deletes the agent result; until
    // then the record lists them beside their copies.
    if (!overlay->agentAnnotations.empty()) {
      // One time stamp serves the whole batch and the position keeps the ids apart: at 5000 the
      // first two become annotation_migrated_0_5000 and annotation_migrated_1_5000.
      const std::string stamp = std::to_string(platform::Clock::current().wallMillis());
      for (std::size_t position = 0; position < overlay->agentAnnotations.size(); ++position) {
        annotations.push_back(PdfMeasurementEditorController::copyWithId(
            overlay->agentAnnotations[position], "annotation_migrated_" + std::to_string(position) + "_" + stamp));
      }
      session.absorbedAgentResultId = overlay->agentResultId;
    }
    // An empty id in the record means there is none, so the session's id stays unset and
    // refreshSavedScale can fill it in.
    if (!overlay->pdfPageId.empty()) session.pdfPageId = overlay->pdfPageId;
    session.paperFormat = overlay->paperFormat;
    session.resultId = overlay->resultId;
    session.scaleDenominator = overlay->scaleDenominator;
  }
  PdfMeasurementController& measurement = *self->measurement_;
  measurement.editor().startSession(std::move(annotations), std::move(session));
  measurement.sessionStarted();
  // Comes after the session has started: buildPageOverlay returns nothing for a page the editor is
  // not on, so rebuilding earlier would leave the page without its edit overlay.
  self->applyMode();
  // A record loaded a moment ago is up to date, so only one that was cached before is checked
  // against the stored page for a scale saved since.
  if (!measurement.hasUsableScale() && wasCached) {
    platform::Future<void> refreshing = refreshSavedScale(token, self, pageNumber);
    co_await refreshing;
    if (token.isCancelled()) co_return;
  }
  // Asked again because the refresh may have found a scale, or the editor may have moved to
  // another page while it ran.
  if (!self->measurement_->hasUsableScale() && autoDetect && self->measurement_->editorIsOn(pageNumber)) {
    self->measurement_->detectScale(pageNumber);
  }
}

platform::Future<std::optional<PdfPageSummary>> DocumentViewer::lookUpPage(DocumentViewer* self, int pageNumber) {
  // The ids are copied before the wait: the caller checks that the viewer is still there when this completes.
  return measurement_requests::lookUpPage(self->inputs_.services.container, self->inputs_.assessmentId,
                                          self->shownFileId(), pageNumber);
}

platform::Future<void> DocumentViewer::refreshSavedScale(platform::CancellationToken token, DocumentViewer* self,
                                                         int pageNumber) {
  platform::Future<void> attempt = [](platform::CancellationToken token, DocumentViewer* self,
                                      int pageNumber) -> platform::Future<void> {
    platform::Future<std::optional<PdfPageSummary>> lookup = lookUpPage(self, pageNumber);
    const std::optional<PdfPageSummary> page = co_await lookup;
    // The answer is for one page, so it is dropped when the editor has gone to another one during
    // the lookup.
    if (token.isCancelled() || !page || !self->measurement_->editorIsOn(pageNumber)) co_return;
    PdfMeasurementEditorController& editor = self->editor();
    // An id the session already has is kept; the looked-up one only fills a gap.
    if (!editor.pdfPageId()) editor.setPdfPageId(page->uid);
    if (page->scaleDenominator.value_or(0) > 0 && page->paperFormat) {
      editor.setScale(page->paperFormat, page->scaleDenominator);
      // The scale goes to the editor, to the cached record and to the toolbar, so that drawing,
      // the scale chip and the measuring buttons agree.
      self->cacheScale(pageNumber, page->uid, *page->paperFormat, *page->scaleDenominator);
      self->updateMeasureToolbar();
    }
  }(token, self, pageNumber);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A failed lookup is only logged as a warning. The caller goes on and can still start the
  // detection of a scale.
  if (!failure || token.isCancelled() || platform::isCancellation(failure)) co_return;
  logWarning("Failed to refresh saved scale for page " + std::to_string(pageNumber) + ": " +
             describeException(failure).text);
}

void DocumentViewer::editScale() {
  if (!measurement_) return;
  const PdfMeasurementEditorController& editor = measurement_->editor();
  if (!editor.pageNumber()) return;
  // The controller takes the answer, whichever viewer is shown when it comes.
  measurement_->awaitScale(chosenScale(showScaleEditDialog(*this, editor.scaleDenominator(), editor.paperFormat())),
                           *editor.pageNumber());
}

// Puts a scale into the page's record and leaves its annotations as they are. A page without a
// record gets a new one, provided that a page id was passed in; without any id nothing is stored.
void DocumentViewer::cacheScale(int pageNumber, std::optional<std::string> pageId, std::string paperFormat,
                                double denominator) {
  const std::shared_ptr<const PdfPageOverlayData> old = overlayOf(pageNumber);
  if (!pageId && old && !old->pdfPageId.empty()) pageId = old->pdfPageId;
  if (!pageId) return;
  auto overlay = old ? std::make_shared<PdfPageOverlayData>(*old) : std::make_shared<PdfPageOverlayData>();
  overlay->pdfPageId = std::move(*pageId);
  overlay->scaleDenominator = denominator;
  overlay->paperFormat = std::move(paperFormat);
  setPageOverlay(pageNumber, std::move(overlay));
}

std::unique_ptr<Gtk::Widget> DocumentViewer::buildPageOverlay(int pageIndex) {
  // The counterpart of the first test in paintMeasurementOverlay: the editor's page gets the edit
  // overlay and is not painted, other pages are painted and get no overlay.
  if (!measureMode() || !measurement_->editorIsOn(pageIndex + 1) || !pageView_) return nullptr;
  const platform::PdfPageSize page = pageView_->pageSize(pageIndex);
  editor().setPageSize({page.width, page.height});
  const AppSemanticColors colors = semanticColors(ThemeStyleProvider::currentTheme());
  PdfMeasurementEditOverlayOptions options;
  options.viewer = pageView_.get();
  options.areaColor = colors.amber;
  options.distanceColor = colors.blue;
  options.selectionColor = ThemeStyleProvider::currentTheme().colorScheme.primary;
  options.showLabels = showLabels_;
  options.unitSystem = unitSystem_;
  // Asked again whenever the overlay needs it, so a scale found later enables drawing without a
  // rebuild. showLabels and unitSystem above are fixed when the overlay is made, which is why
  // changes to them call rebuildOverlays.
  options.pointerEnabled = [this] { return measurement_ && measurement_->hasUsableScale() && !isDetectingScale(); };
  return std::make_unique<PdfMeasurementEditOverlay>(editor(), std::move(options));
}

// Brings the page view, toolbar and header in line with measureMode(). It can be called
// repeatedly: the toolbar is made only when it is absent and removed only when it is present.
void DocumentViewer::applyMode() {
  shownMeasureMode_ = measureMode();
  if (pageView_) {
    pageView_->setGesturesEnabled(!measureMode());
    pageView_->rebuildOverlays();
  }
  if (measureMode() && !measureToolbar_) {
    PdfMeasureToolbarActions actions;
    actions.onEditScale = [this] { editScale(); };
    actions.onDetectScale = [this] {
      if (const std::optional<int> page = editor().pageNumber()) measurement_->detectScale(*page);
    };
    actions.onRename = [this] { renameSelectedAnnotation(); };
    actions.onLink = [this](const std::string& id) { showLinkAnnotationDialog(id); };
    actions.onDone = [this] { platform::spawn(scope_, measurement_->exitMeasureMode()); };
    measureToolbar_ = std::make_unique<PdfMeasureToolbar>(editor(), std::move(actions));
    toolbarSlot_.pack_start(*measureToolbar_, false, false);
  } else if (!measureMode() && measureToolbar_) {
    // "Done" ends the mode from inside the toolbar's own click.
    toolbarSlot_.remove(*measureToolbar_);
    // The toolbar object lives on until a later turn, so it is detached now. The move below leaves
    // measureToolbar_ null, and a new toolbar can be made straight away.
    measureToolbar_->detach();
    platform::destroyLater(std::move(measureToolbar_));
  }
  updateMeasureToolbar();
  updateHeader();
  if (pageView_) pageView_->redraw();
}

void DocumentViewer::updateMeasureToolbar() {
  if (!measureToolbar_ || !measurement_) return;
  // The same condition as pointerEnabled in buildPageOverlay; the two have to stay alike so that
  // the toolbar does not offer measuring while the page ignores the pointer.
  measureToolbar_->setState({.measuringEnabled = measurement_->hasUsableScale() && !isDetectingScale(),
                             .isDetectingScale = isDetectingScale(),
                             .scaleError = measurement_->scaleError()});
}

}  // namespace tessarel
