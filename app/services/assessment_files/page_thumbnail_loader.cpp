/*
 * Keeps a queue of page thumbnails and renders them a few at a time. A page moves from waiting_ to
 * running_ in startWaiting, and render takes it out again, refills the free slot and delivers the
 * image. shown_ is kept apart from both, so that a finished render can tell whether its page is
 * still wanted.
 */
#include "app/services/assessment_files/page_thumbnail_loader.h"

#include <utility>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

// A limit of 0 becomes 1, as startWaiting would otherwise never start anything.
PageThumbnailLoader::PageThumbnailLoader(std::shared_ptr<platform::PdfDocument> document, Delivered delivered,
                                         std::size_t maxInFlight)
    : document_(std::move(document)), delivered_(std::move(delivered)), maxInFlight_(maxInFlight ? maxInFlight : 1) {}

// A render that resumes later sees the cancelled token and returns before it touches the destroyed
// loader.
PageThumbnailLoader::~PageThumbnailLoader() { scope_.cancel(); }

void PageThumbnailLoader::show(int pageIndex, int cellWidth, int cellHeight) {
  if (!document_ || pageIndex < 0 || pageIndex >= document_->pageCount()) return;
  shown_.insert(pageIndex);
  // A page already rendering is not queued again, so it keeps the cell size it started with.
  if (!running_.contains(pageIndex)) waiting_[pageIndex] = Cell{cellWidth, cellHeight};
  startWaiting();
}

// A running render keeps its slot until it ends; showing the page again before then lets its
// result be delivered.
void PageThumbnailLoader::hide(int pageIndex) {
  shown_.erase(pageIndex);
  waiting_.erase(pageIndex);
}

void PageThumbnailLoader::startWaiting() {
  // With a limit of 2, showing pages 5, 3 and 4 starts 5 and 3 at once, and 4 waits for either to
  // end.
  while (running_.size() < maxInFlight_ && !waiting_.empty()) {
    auto next = waiting_.begin();
    const int pageIndex = next->first;
    const Cell cell = next->second;
    waiting_.erase(next);
    running_.insert(pageIndex);
    platform::spawn(scope_, render(scope_.token(), this, pageIndex, cell));
  }
}

platform::Future<void> PageThumbnailLoader::render(platform::CancellationToken token, PageThumbnailLoader* self,
                                                   int pageIndex, Cell cell) {
  const platform::PdfPageSize page = self->document_->pageSize(pageIndex);
  const ThumbnailPixels pixels = PageNavigatorRules::thumbnailPixels(page.width, page.height, cell.width, cell.height);
  std::optional<platform::PdfPageImage> image;
  if (pixels.width > 0 && pixels.height > 0) {
    try {
      platform::Future<platform::PdfPageImage> rendering =
          self->document_->renderWhole(pageIndex, pixels.width, pixels.height);
      image = co_await rendering;
    } catch (...) {
      if (token.isCancelled()) co_return;
      logWarning("Error rendering page thumbnail: " + describeException(std::current_exception()).text,
                 {{"page", std::to_string(pageIndex + 1)}});
    }
  }
  // Must come before any use of self, which may be gone after the wait. A failed render passes
  // here too and frees its slot.
  if (token.isCancelled()) co_return;
  self->running_.erase(pageIndex);
  const bool wanted = self->shown_.contains(pageIndex);
  self->startWaiting();
  // Last, as the view may drop the loader from inside the delivery.
  if (image && wanted && self->delivered_) self->delivered_(pageIndex, std::move(*image));
}

}  // namespace tessarel
