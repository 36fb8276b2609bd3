#pragma once

#include <optional>
#include <vector>

#include "platform/pdf/pdf_document.h"

namespace tessarel::platform {

// A point or rectangle of the page view: document units lay the pages out at zoom 1; view units are the widget's
// pixels.
struct PdfPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PdfPoint&) const = default;
};

struct PdfRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  [[nodiscard]] double right() const { return left + width; }
  [[nodiscard]] double bottom() const { return top + height; }
};

// The pages of a document one under the other, kMargin apart and around, scaled so that at zoom 1 the widest page
// fills the view's width (less the margins) and centred across it. Plain values; any thread.
class PdfPageLayout {
 public:
  static constexpr double kMargin = 8;

  PdfPageLayout() = default;
  PdfPageLayout(std::vector<PdfPageSize> pages, double viewWidth);

  [[nodiscard]] int pageCount() const { return static_cast<int>(rects_.size()); }
  // Document units per PDF point.
  [[nodiscard]] double fitScale() const { return fitScale_; }
  // 0-based; none out of range.
  [[nodiscard]] std::optional<PdfRect> pageRect(int pageIndex) const;
  [[nodiscard]] double width() const { return width_; }
  [[nodiscard]] double height() const { return height_; }
  // The page under document height `y`, the one nearest it in a gap or beyond the ends; none without pages.
  [[nodiscard]] std::optional<int> pageAt(double y) const;

 private:
  std::vector<PdfRect> rects_;
  double fitScale_ = 1;
  double width_ = 0;
  double height_ = 0;
};

// Where the document lies in the view: view = document × zoom + offset. The zoom stays within kMinZoom..kMaxZoom.
class PdfViewTransform {
 public:
  static constexpr double kMinZoom = 0.5;
  static constexpr double kMaxZoom = 4.0;

  PdfViewTransform() = default;
  PdfViewTransform(double zoom, PdfPoint offset);

  [[nodiscard]] double zoom() const { return zoom_; }
  [[nodiscard]] PdfPoint offset() const { return offset_; }
  [[nodiscard]] PdfPoint toView(PdfPoint document) const;
  [[nodiscard]] PdfPoint toDocument(PdfPoint view) const;
  [[nodiscard]] PdfRect toView(const PdfRect& document) const;

  // Zooms to `zoom` (clamped) keeping the document point under `viewPoint` where it is.
  void zoomAbout(PdfPoint viewPoint, double zoom);
  void panBy(PdfPoint viewDelta);
  // Puts the top of page `pageIndex` (less the margin) at the view's top; the horizontal offset stays.
  void goToPage(const PdfPageLayout& layout, int pageIndex);

  bool operator==(const PdfViewTransform&) const = default;

 private:
  double zoom_ = 1;
  PdfPoint offset_;
};

// One piece of a page to render: page `pageIndex` at `scale` pixels per PDF point, `region` of that rendering.
struct PdfTile {
  int pageIndex = 0;
  double scale = 1;
  PdfPixelRect region;
  bool operator==(const PdfTile&) const = default;
};

// What the page view renders for a view of `viewSize` pixels at `deviceScale`: pages render at twice the device
// scale, at the zoom, and only the part of each page that meets the view, snapped out to a grid of kTileSize. A
// whole page at 2× A1 is some 4768 × 3368 pixels, and 16 times that at zoom 4; the plan keeps the work to what
// shows.
struct PdfTilePlan {
  static constexpr int kTileSize = 512;
  // The longer side of a page's preview, rendered first and drawn scaled until the tiles arrive.
  static constexpr int kPreviewSize = 1024;

  [[nodiscard]] static double renderScale(const PdfPageLayout& layout, const PdfViewTransform& transform,
                                          double deviceScale);
  [[nodiscard]] static std::vector<PdfTile> visibleTiles(const PdfPageLayout& layout, const PdfViewTransform& transform,
                                                         PdfPoint viewSize, double deviceScale);
  // The whole page at a scale whose longer side is kPreviewSize at most.
  [[nodiscard]] static PdfTile preview(int pageIndex, const PdfPageSize& size);
  // Whether `tile` holds the whole of a page of `size` points at its scale.
  [[nodiscard]] static bool coversPage(const PdfTile& tile, const PdfPageSize& size);
  // The pages whose renderings are kept: the current one and its neighbours.
  [[nodiscard]] static bool isKept(int pageIndex, int currentPageIndex);
};

}  // namespace tessarel::platform
