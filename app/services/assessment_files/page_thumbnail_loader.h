#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/pdf/pdf_document.h"

namespace tessarel {

// Renders the page thumbnails that are on screen and no others: a tile asks when it shows and lets go when it
// scrolls away. A few renders run at a time on the document's lane; a request still waiting when its tile goes is
// dropped before it reaches the lane, and the result of one under way is discarded. Each page renders to fit its
// cell, never finer than 300 dpi. Main loop only; destroying the loader delivers nothing more.
class PageThumbnailLoader {
 public:
  using Delivered = std::function<void(int pageIndex, platform::PdfPageImage image)>;
  static constexpr std::size_t kDefaultInFlight = 2;

  PageThumbnailLoader(std::shared_ptr<platform::PdfDocument> document, Delivered delivered,
                      std::size_t maxInFlight = kDefaultInFlight);
  ~PageThumbnailLoader();
  PageThumbnailLoader(const PageThumbnailLoader&) = delete;
  PageThumbnailLoader& operator=(const PageThumbnailLoader&) = delete;

  // The tile of 0-based `pageIndex` shows in a cell of `cellWidth` × `cellHeight` device pixels; a later call
  // for the same page replaces the size of a request still waiting.
  void show(int pageIndex, int cellWidth, int cellHeight);
  void hide(int pageIndex);

  [[nodiscard]] std::size_t waitingCount() const { return waiting_.size(); }
  [[nodiscard]] std::size_t runningCount() const { return running_.size(); }

 private:
  struct Cell {
    int width = 0;
    int height = 0;
  };

  void startWaiting();
  [[nodiscard]] static platform::Future<void> render(platform::CancellationToken token, PageThumbnailLoader* self,
                                                     int pageIndex, Cell cell);

  std::shared_ptr<platform::PdfDocument> document_;
  Delivered delivered_;
  std::size_t maxInFlight_;
  std::map<int, Cell> waiting_;  // by page, so that the top of the grid goes first
  std::set<int> running_;
  std::set<int> shown_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
