#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/services/measurement/annotation_links.h"
#include "app/services/measurement/pdf_page_overlay_cache.h"
#include "app/services/measurement/pdf_page_overlay_data.h"
#include "app/services/providers/measurement_requests.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/pdf/pdf_page_view.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class AssessmentFile;
class User;
class PdfMeasureToolbar;
class PdfMeasurementController;
class PdfMeasurementEditorController;
struct PdfMeasurementSaveOutcome;
struct PdfMeasurementSaveRequest;

// What measure mode asks of the signed-in session; the tender workspace gives them from its provider container.
struct DocumentViewerServices {
  // Gives the signed-in user's client: the page record lookups, the scale extraction, the saves and the scale PUT.
  // Outlives the viewer's saves; none sends nothing.
  platform::ProviderContainer* container = nullptr;
  // The tender controller's: measuring starts with nothing highlighted.
  std::function<void()> clearHighlightedAnnotations;
  // The tender controller's, after a measurement was deleted: the highlight without it, the line items again.
  std::function<void(std::set<std::string>)> setHighlightedAnnotations;
  std::function<platform::Future<void>()> refreshLineItems;

  // Each from `container`: the signed-in user's HTTP client and the tender controller of `assessmentId`. The
  // container outlives what it is given to.
  [[nodiscard]] static DocumentViewerServices from(platform::ProviderContainer& container, std::string assessmentId);
};

// What the viewer's parent gives it; each rebuild of the parent may bring new ones.
struct DocumentViewerInputs {
  // Empty: the viewer only shows the document (no overlays, no measure mode).
  std::string assessmentId;
  std::shared_ptr<AssessmentFile> file;
  // The page shown, counted from 0.
  int currentPage = 0;
  // The viewer never changes its page itself: it asks through this, and shows the page once it comes back.
  std::function<void(int)> onPageChanged;
  DocumentViewerServices services;
  // Where the viewer reads the tender state (highlighted and used measurements, the unit system) and the
  // measurement version; none in a viewer that only shows. It outlives the viewer.
  platform::ProviderContainer* container = nullptr;
};

// The PDF of one assessment file page by page: the header with the scale chip, label toggles, measure and zoom
// actions, the document area (loading, failed with "Retry", or the page view with the saved measurements painted
// over each page) and the page bar. Main loop only; work it starts ends with it.
//
// Widget names: "document_viewer_header", "document_viewer_title", "document_viewer_scale_chip",
// "document_viewer_annotations" (it opens PdfAnnotationsPopover's names), "document_viewer_labels",
// "document_viewer_show_all", "document_viewer_measure", "document_viewer_zoom_out", "document_viewer_zoom_label",
// "document_viewer_zoom_in", "document_viewer_fit", "document_viewer_loading", "document_viewer_error",
// "document_viewer_error_detail", "document_viewer_retry", "document_viewer_page_label", "document_viewer_previous",
// "document_viewer_next"; the page view "pdf-page-view"; in measure mode the measure toolbar (PdfMeasureToolbar's
// names).
//
// Measure mode loads the current page into the editor, resolves its drawing scale (saved with the page, looked up
// again when the cached overlay may be stale, else detected by the backend once when the mode starts) and lets the
// user set it in the scale dialog, which PUTs it to the page. The mode, the editor and its saves, the detection and the
// dialogs' answers are the file's measurement controller's, which a viewer built again binds; every step of the
// viewer's that waited checks that it is still there and the editor still on the page the step began with.
class DocumentViewer : public Gtk::Box {
 public:
  // A parent's page jump is not echoed back for this long: the view's own page events of the jump follow it.
  static constexpr platform::Clock::Duration kNavigationGuard{500};

  explicit DocumentViewer(DocumentViewerInputs inputs);
  ~DocumentViewer() override;

  void setInputs(DocumentViewerInputs inputs);

  [[nodiscard]] double zoom() const { return zoom_; }
  [[nodiscard]] int pageCount() const { return pageCount_; }
  [[nodiscard]] bool isLoading() const { return isLoading_; }
  [[nodiscard]] bool isNavigating() const { return isNavigating_; }
  [[nodiscard]] bool showLabels() const { return showLabels_; }
  // The unit system labels are written in, from the tender state's assessment and the signed-in user.
  [[nodiscard]] const std::optional<std::string>& unitSystem() const { return unitSystem_; }
  [[nodiscard]] const std::set<std::string>& highlightedAnnotationIds() const { return highlightedAnnotationIds_; }
  [[nodiscard]] const std::set<std::string>& usedAnnotationIds() const { return usedAnnotationIds_; }
  [[nodiscard]] platform::PdfPageView* pageView() const { return pageView_.get(); }
  [[nodiscard]] bool measureMode() const;
  [[nodiscard]] bool isDetectingScale() const;
  // The editor of the file's measurement controller; only for a viewer of an assessment's file.
  [[nodiscard]] PdfMeasurementEditorController& editor();
  // The cached overlay of a page, or null.
  [[nodiscard]] std::shared_ptr<const PdfPageOverlayData> pageOverlay(int pageNumber) const {
    return overlayOf(pageNumber);
  }
  // Whether the page was looked up: a record, or none when it has no backend record.
  [[nodiscard]] bool hasPageOverlayEntry(int pageNumber) const { return overlays_.contains(pageNumber); }
  // The overlays asked for so far, page numbers from 1, in order.
  [[nodiscard]] const std::vector<int>& requestedOverlayPages() const { return requestedOverlayPages_; }
  // The saved measurements of a page, as the overlay loads (or a test) put them.
  void setPageOverlay(int pageNumber, std::shared_ptr<const PdfPageOverlayData> overlay);
  // Deletes one saved measurement (a "0x" id) of the current page at the backend, then from the page's record, the
  // editor (an undoable edit, in measure mode on the page) and the highlight, and says so in a toast. The open
  // popover shows the entries left, or closes with the last. The result completes once it is done and never fails.
  platform::Future<void> deleteAnnotation(std::string annotationId);
  // The current page's agent annotations, then its drawn ones (the editor's while it measures this page), or none
  // when the page has no record or nothing to list.
  [[nodiscard]] std::optional<std::vector<PageAnnotationEntry>> currentPageAnnotationEntries();
  [[nodiscard]] bool annotationsPopoverOpen() const { return static_cast<bool>(closePopover_); }

 private:
  [[nodiscard]] bool hasAssessment() const { return !inputs_.assessmentId.empty(); }
  [[nodiscard]] std::shared_ptr<const PdfPageOverlayData> overlayOf(int pageNumber) const;

  void loadPdf();
  [[nodiscard]] static platform::Future<void> loadBytes(platform::CancellationToken token, DocumentViewer* self);
  void retry();
  // Asks for the overlays of page `pageNumber` and its neighbours.
  void requestPageOverlays(int pageNumber);
  [[nodiscard]] platform::Future<void> loadPageOverlay(int pageNumber);
  // Binds the measurement controller of the file shown (none for a viewer that only shows) and goes on measuring
  // where it is.
  void bindMeasurement();
  // A save reached the backend (the editor took the backend's ids): the page's record takes what was stored.
  void onSaved(const PdfMeasurementSaveOutcome& outcome);
  // A save of page `request.pageNumber` ended: the page's record takes the saved list, unless another file is shown.
  void syncOverlayCache(const PdfMeasurementSaveRequest& request, std::optional<std::string> pageId,
                        std::optional<std::string> resultId);
  // The agent result copied into the page is gone: its record lists no agent annotations any more.
  void dropAgentAnnotations(const std::string& fileId, int pageNumber);
  [[nodiscard]] std::string shownFileId() const;
  // "Measurements on this page" under its header button; it opens only with entries and shows those of the moment
  // it opened. A rebuild shows the entries of now.
  void toggleAnnotationsPopover();
  void openAnnotationsPopover();
  void closeAnnotationsPopover();
  void rebuildAnnotationsPopover();
  // The measure toolbar's "Rename" (blanks take the name away) and "Link to line item".
  void renameSelectedAnnotation();
  void showLinkAnnotationDialog(const std::string& annotationId);

  [[nodiscard]] static platform::Future<void> deleteAnnotationAt(platform::CancellationToken token,
                                                                 DocumentViewer* self, std::string annotationId);
  void toggleMeasureMode();
  [[nodiscard]] static platform::Future<void> startEditingPage(platform::CancellationToken token, DocumentViewer* self,
                                                               int pageNumber, bool autoDetect);
  // The page's backend record in the file being edited, or none.
  [[nodiscard]] static platform::Future<std::optional<PdfPageSummary>> lookUpPage(DocumentViewer* self, int pageNumber);
  [[nodiscard]] static platform::Future<void> refreshSavedScale(platform::CancellationToken token, DocumentViewer* self,
                                                                int pageNumber);
  // The scale dialog, whose answer the measurement controller applies and saves.
  void editScale();
  void cacheScale(int pageNumber, std::optional<std::string> pageId, std::string paperFormat, double denominator);
  void onEditorChanged();
  void updateMeasureToolbar();

  void nextPage();
  void previousPage();
  void zoomIn();
  void zoomOut();
  void resetZoom();
  void onTransformChanged();
  void onViewPageChanged(int pageNumber);
  void onRenderFailed(const std::string& error);
  void paintMeasurementOverlay(cairo_t* canvas, const platform::PdfRect& pageRect, int pageIndex);

  void showContent();
  void showMessage(const std::string& text, const std::string& detail, bool retry);
  // Puts `box` in the document area, centred, in place of what was there.
  void showCentred(std::unique_ptr<Gtk::Box> box);
  void updateHeader();
  void updatePageBar();
  void applyMode();
  // Binds the container's providers the viewer follows; again when the assessment changes.
  void bindState();
  void updateUnitSystem();
  // Saved measurements changed elsewhere: every record is loaded again, and loads under way are dropped.
  void refreshPageOverlays();
  // The edit overlay over the editor's page in measure mode, else none.
  [[nodiscard]] std::unique_ptr<Gtk::Widget> buildPageOverlay(int pageIndex);

  DocumentViewerInputs inputs_;
  platform::CancellationScope scope_;
  std::unique_ptr<platform::CancellationScope> loadScope_;
  platform::Timer navigationTimer_;
  double zoom_ = 1;
  std::shared_ptr<const std::vector<std::uint8_t>> pdfBytes_;
  int pageCount_ = 0;
  bool isLoading_ = true;
  std::optional<std::string> error_;
  bool renderFailed_ = false;
  bool isNavigating_ = false;
  bool showLabels_ = true;
  bool showAllIndexAnnotations_ = false;
  // The file's measurement controller (pdfMeasurementControllerProvider), bound on toolbarSlot_ while the file is
  // shown; none in a viewer that only shows. Its saves outlive it; the viewer hears of them while it is there.
  PdfMeasurementController* measurement_ = nullptr;
  // Whether the toolbar and the overlays were laid out for measuring.
  bool shownMeasureMode_ = false;
  platform::Subscription savedOutcomes_;
  platform::Subscription scalesFound_;
  platform::Subscription editorSubscription_;
  PdfPageOverlayCache overlays_;
  std::vector<int> requestedOverlayPages_;
  std::shared_ptr<Assessment> assessment_;
  std::shared_ptr<User> user_;
  std::optional<std::string> unitSystem_;
  std::set<std::string> highlightedAnnotationIds_;
  std::set<std::string> usedAnnotationIds_;
  std::optional<int> measurementVersion_;
  // Closes the open annotations popover; empty while it is closed.
  std::function<void()> closePopover_;

  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label title_;
  Gtk::Label scaleChip_;
  Gtk::Button annotationsButton_;
  Gtk::ToggleButton labelsButton_;
  Gtk::ToggleButton showAllButton_;
  Gtk::ToggleButton measureButton_;
  Gtk::Button zoomOutButton_;
  Gtk::Label zoomLabel_;
  Gtk::Button zoomInButton_;
  Gtk::Button fitButton_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<PdfMeasureToolbar> measureToolbar_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<platform::PdfPageView> pageView_;
  std::unique_ptr<Gtk::Widget> message_;
  Gtk::Box pageBar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button previousButton_;
  Gtk::Label pageLabel_;
  Gtk::Button nextButton_;
  bool updating_ = false;
};

}  // namespace tessarel
