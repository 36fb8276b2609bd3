#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/pdf/pdf_engine.h"
#include "platform/pdf/pdf_page_layout.h"

namespace tessarel::platform {

// The pages of one PDF one under the other on grey, rendered at twice the device scale with the PDF's own
// annotations: the part that shows at the zoom first, then a scaled preview of each page near the current one (of the
// current one only when part of it does not show).
// The view is its own controller: readiness, zoom, a settable transform, go to page, zoom about a point. A paint
// callback draws over every page it paints and an overlay builder puts one widget over a page; both follow every
// change of the transform. Pointer panning and zooming are on while gestures are enabled. Main loop only.
class PdfPageView : public Gtk::Overlay {
 public:
  // The canvas in view pixels, the page's rectangle in the view, the 0-based page index.
  using PaintCallback = std::function<void(cairo_t*, const PdfRect&, int)>;
  // A widget over page `pageIndex` (sized to its rectangle), or none.
  using OverlayBuilder = std::function<std::unique_ptr<Gtk::Widget>(int pageIndex)>;

  // A wheel notch (one unit of GTK's deltas) pans this far, or zooms by this factor with Control.
  static constexpr double kScrollStep = 60;
  static constexpr double kWheelZoomStep = 1.2;

  PdfPageView();
  ~PdfPageView() override;

  // A scroll event's deltas in notches: a discrete step is one, a smooth scroll GTK's own deltas.
  [[nodiscard]] static PdfPoint scrollNotches(const GdkEventScroll* event);

  // Opens `ref` through the engine and shows it from page `initialPageIndex`.
  void open(PdfDocumentRef ref, int initialPageIndex = 0);

  [[nodiscard]] bool isReady() const { return ready_; }
  [[nodiscard]] int pageCount() const { return document_ ? document_->pageCount() : 0; }
  // 0-based; the page under the middle of the view.
  [[nodiscard]] int currentPageIndex() const { return currentPage_; }
  [[nodiscard]] double zoom() const { return transform_.zoom(); }
  [[nodiscard]] const PdfViewTransform& transform() const { return transform_; }
  [[nodiscard]] const PdfPageLayout& layout() const { return layout_; }
  // A page's size in PDF points; 0 × 0 out of range or before the document opened.
  [[nodiscard]] PdfPageSize pageSize(int pageIndex) const;
  // A page's rectangle in the view; none out of range.
  [[nodiscard]] std::optional<PdfRect> pageViewRect(int pageIndex) const;

  void setTransform(const PdfViewTransform& transform);
  void zoomAbout(PdfPoint viewPoint, double zoom);
  // Zooms about the document point at the middle of the view.
  void zoomAboutCentre(double zoom);
  void panBy(PdfPoint viewDelta);
  void goToPage(int pageIndex);

  void setGesturesEnabled(bool enabled) { gesturesEnabled_ = enabled; }
  [[nodiscard]] bool gesturesEnabled() const { return gesturesEnabled_; }
  void setPaintCallback(PaintCallback callback);
  void setOverlayBuilder(OverlayBuilder builder);
  // Asks the builder again for every page, as when what it builds has changed.
  void rebuildOverlays();
  // Paints the pages and their callback again.
  void redraw();

  // The document opened, with its page count.
  [[nodiscard]] sigc::signal<void(int)>& signalDocumentOpened() { return documentOpened_; }
  // The view has a document and a size: it is ready to be zoomed and paged.
  [[nodiscard]] sigc::signal<void()>& signalReady() { return readySignal_; }
  // The current page changed, to this 1-based page number.
  [[nodiscard]] sigc::signal<void(int)>& signalPageChanged() { return pageChanged_; }
  // The document could not be opened or a page not rendered: the engine's message.
  [[nodiscard]] sigc::signal<void(std::string)>& signalRenderFailed() { return renderFailed_; }
  // The transform changed (zoom, pan, page jump, a new size).
  [[nodiscard]] sigc::signal<void()>& signalTransformChanged() { return transformChanged_; }

  // How many page renderings the view holds now (previews and regions), and of how many pages.
  [[nodiscard]] std::size_t heldRenderCount() const { return previews_.size() + regions_.size(); }
  [[nodiscard]] std::set<int> heldPages() const;
  // Renders asked of the engine that have not come back yet.
  [[nodiscard]] std::size_t rendersInFlight() const { return inFlight_.size(); }

 private:
  using RegionKey = std::tuple<int, double, int, int, int, int>;

  bool onDraw(const Cairo::RefPtr<Cairo::Context>& context);
  void onSizeAllocate(Gtk::Allocation& allocation);
  bool onScroll(GdkEventScroll* event);
  void onDragBegin(double x, double y);
  void onDragUpdate(double x, double y);

  void relayout();
  void transformChanged();
  void clampTransform();
  void updateCurrentPage();
  void requestRenders();
  void requestRender(const PdfTile& tile, bool preview);
  void placeOverlays();
  bool onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& allocation);
  void fail(const std::string& message);

  Gtk::DrawingArea canvas_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  CancellationScope scope_;
  std::shared_ptr<PdfDocument> document_;
  PdfPageLayout layout_;
  PdfViewTransform transform_;
  PdfPoint viewSize_;
  PdfPoint dragStartOffset_;
  int initialPage_ = 0;
  int currentPage_ = 0;
  bool ready_ = false;
  bool failed_ = false;
  bool gesturesEnabled_ = true;
  double dragLastX_ = 0;
  double dragLastY_ = 0;
  std::map<int, PdfPageImage> previews_;
  std::map<RegionKey, PdfPageImage> regions_;
  std::set<RegionKey> inFlight_;
  PaintCallback paint_;
  OverlayBuilder overlayBuilder_;
  std::map<int, std::unique_ptr<Gtk::Widget>> overlays_;
  sigc::signal<void(int)> documentOpened_;
  sigc::signal<void()> readySignal_;
  sigc::signal<void(int)> pageChanged_;
  sigc::signal<void(std::string)> renderFailed_;
  sigc::signal<void()> transformChanged_;
};

}  // namespace tessarel::platform
