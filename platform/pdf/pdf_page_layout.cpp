/*
 * Turns page sizes in points into a column of rectangles, places that column in the view and picks
 * the pixel regions worth rendering. Three spaces meet here: PDF points become document units
 * through the fit scale, document units become view pixels through zoom and offset, and rendered
 * pixels are a denser grid over the view pixels. The layout stays fixed while the transform moves
 * over it, and the tile plan reads both without changing them.
 */
#include "platform/pdf/pdf_page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessarel::platform {

// Two pages 600 and 300 points wide in a view of 616 pixels leave room for 600, so the fit scale
// is 1, the width is 616 and the narrower page starts at (616 - 300) / 2 = 158.
PdfPageLayout::PdfPageLayout(std::vector<PdfPageSize> pages, double viewWidth) {
  double widest = 0;
  for (const PdfPageSize& page : pages) widest = std::max(widest, page.width);
  // The floor of 1 keeps the fit scale above zero in a view narrower than its margins;
  // visibleTiles() divides by that scale.
  const double room = std::max(viewWidth - 2 * kMargin, 1.0);
  fitScale_ = widest > 0 ? room / widest : 1;
  width_ = widest * fitScale_ + 2 * kMargin;
  double y = kMargin;
  for (const PdfPageSize& page : pages) {
    const double w = page.width * fitScale_;
    const double h = page.height * fitScale_;
    rects_.push_back({(width_ - w) / 2, y, w, h});
    y += h + kMargin;
  }
  height_ = rects_.empty() ? 0 : y;
}

std::optional<PdfRect> PdfPageLayout::pageRect(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= pageCount()) return std::nullopt;
  return rects_[pageIndex];
}

std::optional<int> PdfPageLayout::pageAt(double y) const {
  if (rects_.empty()) return std::nullopt;
  // The first page whose bottom, with the gap below it, is past y.
  for (int index = 0; index < pageCount(); ++index) {
    // Each gap is split in the middle: a page ending at 100 owns heights below 104, and the next
    // page begins there. A negative height falls to page 0.
    if (y < rects_[index].bottom() + kMargin / 2) return index;
  }
  return pageCount() - 1;
}

// NaN would pass through std::clamp unchanged, so a zoom that is not finite becomes 1 first.
PdfViewTransform::PdfViewTransform(double zoom, PdfPoint offset)
    : zoom_(std::clamp(std::isfinite(zoom) ? zoom : 1.0, kMinZoom, kMaxZoom)), offset_(offset) {}

PdfPoint PdfViewTransform::toView(PdfPoint document) const {
  return {document.x * zoom_ + offset_.x, document.y * zoom_ + offset_.y};
}

PdfPoint PdfViewTransform::toDocument(PdfPoint view) const {
  return {(view.x - offset_.x) / zoom_, (view.y - offset_.y) / zoom_};
}

PdfRect PdfViewTransform::toView(const PdfRect& document) const {
  const PdfPoint topLeft = toView(PdfPoint{document.left, document.top});
  return {topLeft.x, topLeft.y, document.width * zoom_, document.height * zoom_};
}

void PdfViewTransform::zoomAbout(PdfPoint viewPoint, double zoom) {
  if (!std::isfinite(zoom)) return;
  // The anchor has to be taken under the old zoom. With offset 0, going from zoom 1 to 2 about x =
  // 100 gives the offset 100 - 200 = -100, and document x 100 still shows at 100.
  const PdfPoint anchor = toDocument(viewPoint);
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  offset_ = {viewPoint.x - anchor.x * zoom_, viewPoint.y - anchor.y * zoom_};
}

void PdfViewTransform::panBy(PdfPoint viewDelta) { offset_ = {offset_.x + viewDelta.x, offset_.y + viewDelta.y}; }

void PdfViewTransform::goToPage(const PdfPageLayout& layout, int pageIndex) {
  // Without pages the index clamps to 0, pageRect() finds nothing and the offset stays as it was.
  const std::optional<PdfRect> rect = layout.pageRect(std::clamp(pageIndex, 0, std::max(layout.pageCount() - 1, 0)));
  if (!rect) return;
  offset_.y = -(rect->top - PdfPageLayout::kMargin) * zoom_;
}

double PdfTilePlan::renderScale(const PdfPageLayout& layout, const PdfViewTransform& transform, double deviceScale) {
  return layout.fitScale() * transform.zoom() * std::max(deviceScale, 1.0) * 2;
}

std::vector<PdfTile> PdfTilePlan::visibleTiles(const PdfPageLayout& layout, const PdfViewTransform& transform,
                                               PdfPoint viewSize, double deviceScale) {
  std::vector<PdfTile> tiles;
  const double scale = renderScale(layout, transform, deviceScale);
  // Rendered pixels per view pixel.
  const double density = scale / (layout.fitScale() * transform.zoom());
  for (int index = 0; index < layout.pageCount(); ++index) {
    const PdfRect page = transform.toView(*layout.pageRect(index));
    const double left = std::max(page.left, 0.0);
    const double top = std::max(page.top, 0.0);
    const double right = std::min(page.right(), viewSize.x);
    const double bottom = std::min(page.bottom(), viewSize.y);
    if (right <= left || bottom <= top) continue;
    const int fullWidth = static_cast<int>(std::ceil(page.width * density));
    const int fullHeight = static_cast<int>(std::ceil(page.height * density));
    // One region per page, snapped out to the tile grid: poppler walks a page's whole content for every render,
    // however small, so one region for what shows costs what a bare render of it does.
    const int x = static_cast<int>(std::floor((left - page.left) * density / kTileSize)) * kTileSize;
    const int y = static_cast<int>(std::floor((top - page.top) * density / kTileSize)) * kTileSize;
    // For a page 600 view pixels wide at density 2, of which 300 to 600 shows, x snaps down to 512
    // and the right edge snaps up to 1536, then is cut to the full width of 1200.
    const int right_ =
        std::min(fullWidth, static_cast<int>(std::ceil((right - page.left) * density / kTileSize)) * kTileSize);
    const int bottom_ =
        std::min(fullHeight, static_cast<int>(std::ceil((bottom - page.top) * density / kTileSize)) * kTileSize);
    if (right_ > x && bottom_ > y) tiles.push_back({index, scale, {x, y, right_ - x, bottom_ - y}});
  }
  return tiles;
}

PdfTile PdfTilePlan::preview(int pageIndex, const PdfPageSize& size) {
  const double longer = std::max(size.width, size.height);
  // Small pages are not enlarged: 600 × 800 points keeps scale 1, while 1024 × 2048 gets 0.5. The
  // sides are at least 1 pixel because render() refuses an empty region.
  const double scale = longer > 0 ? std::min(1.0, kPreviewSize / longer) : 1;
  return {pageIndex,
          scale,
          {0, 0, std::max(1, static_cast<int>(std::lround(size.width * scale))),
           std::max(1, static_cast<int>(std::lround(size.height * scale)))}};
}

bool PdfTilePlan::coversPage(const PdfTile& tile, const PdfPageSize& size) {
  // The plan rounds a page's pixels up; a pixel less is rounding, not a strip left out.
  return tile.region.x <= 0 && tile.region.y <= 0 &&
         tile.region.x + tile.region.width >= static_cast<int>(std::floor(size.width * tile.scale)) &&
         tile.region.y + tile.region.height >= static_cast<int>(std::floor(size.height * tile.scale));
}

bool PdfTilePlan::isKept(int pageIndex, int currentPageIndex) { return std::abs(pageIndex - currentPageIndex) <= 1; }

}  // namespace tessarel::platform
