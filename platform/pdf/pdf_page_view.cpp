/*
 * Shows a PDF as a scrollable, zoomable column of pages on a GTK canvas. An opened document and a
 * view width together produce a layout; from then on scrolling, dragging and page jumps build a
 * new transform and pass it to setTransform(). transformChanged() then clamps it, finds the
 * current page, asks for renderings and places the overlay widgets. Renderings arrive later
 * through futures, are checked against the state of that moment, and are stored for onDraw() to
 * paint. All of this shares one layout, one transform and one current page, so the order of those
 * steps matters.
 */
#include "platform/pdf/pdf_page_view.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace tessarel::platform {

namespace {

// An exception_ptr can only be looked into by throwing it again, so `error` must not be null.
// PdfError ends in the first handler and gives the engine's message.
std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "unknown error";
  }
}

// Draws the image with its corner at (left, top) in view pixels. After the scaling one unit is one
// image pixel: an image 1024 wide with a ratio of 2 covers 512 view pixels.
void paintImage(cairo_t* cr, const PdfPageImage& image, double left, double top, double pixelsPerViewPixelX,
                double pixelsPerViewPixelY) {
  cairo_save(cr);
  cairo_translate(cr, left, top);
  cairo_scale(cr, 1 / pixelsPerViewPixelX, 1 / pixelsPerViewPixelY);
  // Cairo fixes a source to the coordinates in force when it is set, so this follows the
  // translation and scaling. The filter belongs to the pattern made here and has to be set after
  // it.
  cairo_set_source_surface(cr, image.surface.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, image.width, image.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

PdfPageView::PdfPageView() : drag_(Gtk::GestureDrag::create(canvas_)) {
  set_name("pdf-page-view");
  canvas_.set_name("pdf-page-canvas");
  canvas_.set_hexpand(true);
  canvas_.set_vexpand(true);
  canvas_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                     Gdk::POINTER_MOTION_MASK);
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &PdfPageView::onDraw));
  canvas_.signal_size_allocate().connect(sigc::mem_fun(*this, &PdfPageView::onSizeAllocate));
  canvas_.signal_scroll_event().connect(sigc::mem_fun(*this, &PdfPageView::onScroll));
  drag_->set_button(GDK_BUTTON_PRIMARY);
  drag_->signal_drag_begin().connect(sigc::mem_fun(*this, &PdfPageView::onDragBegin));
  drag_->signal_drag_update().connect(sigc::mem_fun(*this, &PdfPageView::onDragUpdate));
  add(canvas_);
  // Passing false connects ahead of the default handler, so onChildPosition() decides first and
  // GTK's own placement serves only the children it declines.
  signal_get_child_position().connect(sigc::mem_fun(*this, &PdfPageView::onChildPosition), false);
}

// The completion handlers hold `this` and outlive the view while an open or a render is under way;
// they test their token before touching any member.
PdfPageView::~PdfPageView() { scope_.cancel(); }

void PdfPageView::open(PdfDocumentRef ref, int initialPageIndex) {
  initialPage_ = std::max(initialPageIndex, 0);
  Future<std::shared_ptr<PdfDocument>> opening = PdfEngine::instance().open(std::move(ref));
  opening.onComplete([this, token = scope_.token()](const Future<std::shared_ptr<PdfDocument>>& done) {
    if (token.isCancelled()) return;
    if (done.hasError()) {
      fail(messageOf(done.error()));
      return;
    }
    document_ = done.get();
    documentOpened_.emit(document_->pageCount());
    // The document and the first size can come in either order. relayout() does nothing until both
    // are there, and onSizeAllocate() calls it again.
    relayout();
  });
}

PdfPageSize PdfPageView::pageSize(int pageIndex) const {
  return document_ ? document_->pageSize(pageIndex) : PdfPageSize{};
}

std::optional<PdfRect> PdfPageView::pageViewRect(int pageIndex) const {
  const std::optional<PdfRect> rect = layout_.pageRect(pageIndex);
  if (!rect) return std::nullopt;
  return transform_.toView(*rect);
}

std::set<int> PdfPageView::heldPages() const {
  std::set<int> pages;
  for (const auto& [page, image] : previews_) pages.insert(page);
  for (const auto& [key, image] : regions_) pages.insert(std::get<0>(key));
  return pages;
}

void PdfPageView::setTransform(const PdfViewTransform& transform) {
  // Stops a listener of transformChanged_ that sets the same transform again from recursing.
  if (transform == transform_) return;
  transform_ = transform;
  transformChanged();
}

void PdfPageView::zoomAbout(PdfPoint viewPoint, double zoom) {
  PdfViewTransform next = transform_;
  next.zoomAbout(viewPoint, zoom);
  setTransform(next);
}

void PdfPageView::zoomAboutCentre(double zoom) { zoomAbout({viewSize_.x / 2, viewSize_.y / 2}, zoom); }

void PdfPageView::panBy(PdfPoint viewDelta) {
  PdfViewTransform next = transform_;
  next.panBy(viewDelta);
  setTransform(next);
}

void PdfPageView::goToPage(int pageIndex) {
  // Before the first layout there are no rectangles to go to, so the page is remembered and
  // relayout() starts there.
  if (layout_.pageCount() == 0) {
    initialPage_ = std::max(pageIndex, 0);
    return;
  }
  PdfViewTransform next = transform_;
  next.goToPage(layout_, pageIndex);
  setTransform(next);
}

void PdfPageView::setPaintCallback(PaintCallback callback) {
  paint_ = std::move(callback);
  redraw();
}

void PdfPageView::setOverlayBuilder(OverlayBuilder builder) {
  overlayBuilder_ = std::move(builder);
  rebuildOverlays();
}

void PdfPageView::rebuildOverlays() {
  // The widgets leave the container before clear() destroys them, since overlays_ owns them.
  for (auto& [page, widget] : overlays_) Gtk::Container::remove(*widget);
  overlays_.clear();
  if (!overlayBuilder_) return;
  for (int index = 0; index < layout_.pageCount(); ++index) {
    std::unique_ptr<Gtk::Widget> widget = overlayBuilder_(index);
    if (!widget) continue;
    add_overlay(*widget);
    widget->show();
    overlays_[index] = std::move(widget);
  }
  placeOverlays();
}

void PdfPageView::redraw() { canvas_.queue_draw(); }

void PdfPageView::onSizeAllocate(Gtk::Allocation& allocation) {
  const PdfPoint size{static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())};
  // An unchanged size must end here: placeOverlays() queues an allocation, and one that came back
  // through transformChanged() could queue the next.
  if (size.x == viewSize_.x && size.y == viewSize_.y) return;
  const bool widthChanged = size.x != viewSize_.x;
  viewSize_ = size;
  // The fit scale depends on the width alone, so a change of height keeps the layout and only
  // clamps and plans anew.
  if (widthChanged || layout_.pageCount() == 0) {
    relayout();
  } else {
    transformChanged();
  }
}

void PdfPageView::relayout() {
  if (!document_ || viewSize_.x <= 0) return;
  std::vector<PdfPageSize> sizes;
  sizes.reserve(document_->pageCount());
  for (int index = 0; index < document_->pageCount(); ++index) sizes.push_back(document_->pageSize(index));
  const bool first = layout_.pageCount() == 0;
  layout_ = PdfPageLayout(std::move(sizes), viewSize_.x);
  // A new width changes the fit scale, and with it the scale the regions are keyed by. Previews
  // stay, because they hold whole pages and are stretched to whatever rectangle the page has.
  regions_.clear();
  if (first) {
    transform_ = PdfViewTransform(1, {0, 0});
    transform_.goToPage(layout_, initialPage_);
    // Set without emitting pageChanged_. transformChanged() below then takes the page at the
    // view's centre, which can be a different one when pages are short.
    currentPage_ = std::clamp(initialPage_, 0, std::max(layout_.pageCount() - 1, 0));
  }
  rebuildOverlays();
  transformChanged();
  if (!ready_ && layout_.pageCount() > 0) {
    ready_ = true;
    readySignal_.emit();
  }
}

void PdfPageView::clampTransform() {
  if (layout_.pageCount() == 0) return;
  const double width = layout_.width() * transform_.zoom();
  const double height = layout_.height() * transform_.zoom();
  PdfPoint offset = transform_.offset();
  // Content larger than the view may not leave a gap, and smaller content may not leave the view.
  // In a view 600 wide, a width of 1000 allows offsets from -400 to 0, and a width of 300 allows 0
  // to 300.
  offset.x = std::clamp(offset.x, std::min(0.0, viewSize_.x - width), std::max(0.0, viewSize_.x - width));
  offset.y = std::clamp(offset.y, std::min(0.0, viewSize_.y - height), std::max(0.0, viewSize_.y - height));
  transform_ = PdfViewTransform(transform_.zoom(), offset);
}

void PdfPageView::transformChanged() {
  // Clamping comes first because all later steps read the transform, and the current page comes
  // before the renders because it decides which are kept. Listeners are told last, when the state
  // has settled.
  clampTransform();
  updateCurrentPage();
  requestRenders();
  placeOverlays();
  canvas_.queue_draw();
  transformChanged_.emit();
}

void PdfPageView::updateCurrentPage() {
  const std::optional<int> page = layout_.pageAt(transform_.toDocument({viewSize_.x / 2, viewSize_.y / 2}).y);
  if (!page || *page == currentPage_) return;
  currentPage_ = *page;
  // Listeners get a 1-based number, while currentPage_ counts from 0.
  pageChanged_.emit(currentPage_ + 1);
}

void PdfPageView::requestRenders() {
  if (!document_ || failed_ || layout_.pageCount() == 0) return;
  // Only the current page and its neighbours keep their renderings: a whole A1 set would not fit in memory.
  std::erase_if(previews_, [this](const auto& entry) { return !PdfTilePlan::isKept(entry.first, currentPage_); });
  // Region keys carry this value and are compared with ==, which works because the same layout,
  // zoom and screen scale give the same double.
  const double scale = PdfTilePlan::renderScale(layout_, transform_, get_scale_factor());
  const std::vector<PdfTile> tiles =
      PdfTilePlan::visibleTiles(layout_, transform_, viewSize_, static_cast<double>(get_scale_factor()));
  std::erase_if(regions_, [&](const auto& entry) {
    const RegionKey& key = entry.first;
    if (!PdfTilePlan::isKept(std::get<0>(key), currentPage_)) return true;
    // A region at another zoom goes once one at this zoom covers its page.
    if (std::get<1>(key) == scale) return false;
    return std::any_of(regions_.begin(), regions_.end(), [&](const auto& other) {
      return std::get<0>(other.first) == std::get<0>(key) && std::get<1>(other.first) == scale;
    });
  });
  // What shows first, at the screen's scale: the lane renders in order, and a preview walks a page's whole content
  // as a region does. Then the neighbours' previews, and the current page's only where its region leaves part of it
  // to be panned into.
  for (const PdfTile& tile : tiles) {
    // At a low zoom pages further off may show too, but their renderings would be dropped on
    // arrival, so they stay white.
    if (PdfTilePlan::isKept(tile.pageIndex, currentPage_)) requestRender(tile, false);
  }
  for (int index = std::max(currentPage_ - 1, 0); index <= std::min(currentPage_ + 1, layout_.pageCount() - 1);
       ++index) {
    if (previews_.contains(index)) continue;
    const PdfPageSize size = document_->pageSize(index);
    const bool shownWhole = std::ranges::any_of(
        tiles, [&](const PdfTile& tile) { return tile.pageIndex == index && PdfTilePlan::coversPage(tile, size); });
    if (index != currentPage_ || !shownWhole) requestRender(PdfTilePlan::preview(index, size), true);
  }
}

void PdfPageView::requestRender(const PdfTile& tile, bool preview) {
  // The scale -1 marks a preview. No real scale is negative, so a preview and a region with the
  // same rectangle keep separate keys.
  const RegionKey key{tile.pageIndex, preview ? -1.0 : tile.scale, tile.region.x,
                      tile.region.y,  tile.region.width,           tile.region.height};
  if (inFlight_.contains(key) || (!preview && regions_.contains(key))) return;
  // A region inside one held at this scale needs no render of its own.
  if (!preview) {
    // One held region has to contain the whole tile: x from 0 to 1024 covers a tile from 512 to
    // 1024, but two regions that cover it only together do not count.
    for (const auto& [held, image] : regions_) {
      if (std::get<0>(held) == tile.pageIndex && std::get<1>(held) == tile.scale &&
          std::get<2>(held) <= tile.region.x && std::get<3>(held) <= tile.region.y &&
          std::get<2>(held) + std::get<4>(held) >= tile.region.x + tile.region.width &&
          std::get<3>(held) + std::get<5>(held) >= tile.region.y + tile.region.height) {
        return;
      }
    }
  }
  // Entered before the handler is attached, since the handler removes it; the other order would
  // leave the key behind if the render completed at once.
  inFlight_.insert(key);
  Future<PdfPageImage> rendering = document_->render(tile.pageIndex, tile.scale, tile.region, true);
  rendering.onComplete([this, key, preview, token = scope_.token()](const Future<PdfPageImage>& done) {
    if (token.isCancelled()) return;
    inFlight_.erase(key);
    if (done.hasError()) {
      fail(messageOf(done.error()));
      return;
    }
    const int page = std::get<0>(key);
    // The view may have moved on while the lane was working. A result dropped here or for its
    // scale below can be asked for again, as its key has already left inFlight_.
    if (!PdfTilePlan::isKept(page, currentPage_)) return;
    if (preview) {
      previews_[page] = done.get();
    } else {
      const double scale = PdfTilePlan::renderScale(layout_, transform_, get_scale_factor());
      if (std::get<1>(key) != scale) return;
      regions_[key] = done.get();
      // Regions at an older zoom of this page are covered now.
      std::erase_if(regions_, [&](const auto& entry) {
        return std::get<0>(entry.first) == page && std::get<1>(entry.first) != scale;
      });
    }
    canvas_.queue_draw();
  });
}

void PdfPageView::fail(const std::string& message) {
  // Only the first failure is reported. After it requestRenders() asks for nothing more, while the
  // images already held are still painted.
  if (failed_) return;
  failed_ = true;
  renderFailed_.emit(message);
}

bool PdfPageView::onDraw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  cairo_set_source_rgb(cr, 0.62, 0.62, 0.62);
  cairo_paint(cr);
  for (int index = 0; index < layout_.pageCount(); ++index) {
    const PdfRect page = *pageViewRect(index);
    if (page.bottom() < 0 || page.top > viewSize_.y || page.right() < 0 || page.left > viewSize_.x) continue;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, page.left, page.top, page.width, page.height);
    cairo_fill(cr);
    // A layout with pages exists only once document_ is set, so it can be used here without a
    // test.
    const PdfPageSize size = document_->pageSize(index);
    if (auto preview = previews_.find(index); preview != previews_.end()) {
      // Width and height have their own ratios because a preview's sides are rounded separately;
      // this way it fills the page's rectangle exactly.
      paintImage(cr, preview->second, page.left, page.top, preview->second.width / page.width,
                 preview->second.height / page.height);
    }
    for (const auto& [key, image] : regions_) {
      if (std::get<0>(key) != index) continue;
      // Worked out from the region's own scale, so one from an earlier zoom still lands in place.
      // A 600 point page at scale 4 drawn 1200 wide gives 4 × 600 / 1200 = 2, and a region at x =
      // 512 starts 256 view pixels into the page.
      const double density = std::get<1>(key) * size.width / page.width;
      paintImage(cr, image, page.left + std::get<2>(key) / density, page.top + std::get<3>(key) / density, density,
                 density);
    }
    if (paint_) {
      cairo_save(cr);
      paint_(cr, page, index);
      cairo_restore(cr);
    }
  }
  return true;
}

PdfPoint PdfPageView::scrollNotches(const GdkEventScroll* event) {
  switch (event->direction) {
    case GDK_SCROLL_UP:
      return {0, -1};
    case GDK_SCROLL_DOWN:
      return {0, 1};
    case GDK_SCROLL_LEFT:
      return {-1, 0};
    case GDK_SCROLL_RIGHT:
      return {1, 0};
    case GDK_SCROLL_SMOOTH:
      break;
  }
  // Smooth deltas have the same signs as the fixed steps above: positive is down and right.
  return {event->delta_x, event->delta_y};
}

bool PdfPageView::onScroll(GdkEventScroll* event) {
  if (!gesturesEnabled_ || layout_.pageCount() == 0) return false;
  const PdfPoint notches = scrollNotches(event);
  if ((event->state & GDK_CONTROL_MASK) != 0) {
    // A notch is one unit of GTK's deltas (120 of a wheel's raw steps): one step of 1.2 per notch.
    if (notches.y != 0) zoomAbout({event->x, event->y}, transform_.zoom() * std::pow(kWheelZoomStep, -notches.y));
    return true;
  }
  // Scrolling down moves the pages up, hence the minus signs.
  panBy({-notches.x * kScrollStep, -notches.y * kScrollStep});
  return true;
}

void PdfPageView::onDragBegin(double, double) {
  dragLastX_ = 0;
  dragLastY_ = 0;
  if (!gesturesEnabled_) drag_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
}

void PdfPageView::onDragUpdate(double x, double y) {
  if (!gesturesEnabled_) return;
  // GTK reports the distance from where the drag began, but panBy() wants the step since the last
  // update: reports of 10 and then 25 pan by 10 and 15.
  panBy({x - dragLastX_, y - dragLastY_});
  dragLastX_ = x;
  dragLastY_ = y;
}

void PdfPageView::placeOverlays() {
  // The new allocation makes GTK ask onChildPosition() again, which reads the transform of that
  // moment.
  if (!overlays_.empty()) queue_allocate();
}

bool PdfPageView::onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& allocation) {
  for (auto& [index, overlay] : overlays_) {
    if (overlay.get() != widget) continue;
    const std::optional<PdfRect> rect = pageViewRect(index);
    // Returning false leaves the child to GTK's default placement, as for a widget that is no page
    // overlay.
    if (!rect) return false;
    allocation.set_x(static_cast<int>(std::lround(rect->left)));
    allocation.set_y(static_cast<int>(std::lround(rect->top)));
    allocation.set_width(std::max(1, static_cast<int>(std::lround(rect->width))));
    allocation.set_height(std::max(1, static_cast<int>(std::lround(rect->height))));
    return true;
  }
  return false;
}

}  // namespace tessarel::platform
