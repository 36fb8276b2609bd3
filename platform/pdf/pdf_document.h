#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/worker.h"

typedef struct _PopplerDocument PopplerDocument;
typedef struct _cairo_surface cairo_surface_t;

namespace tessarel::platform {

// A page's size in PDF points (1/72 inch).
struct PdfPageSize {
  double width = 0;
  double height = 0;
};

// A region of a page's rendering at some scale, in device pixels of that rendering: the whole page at scale s is
// (0, 0, width × s, height × s).
struct PdfPixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PdfPixelRect&) const = default;
};

// A rendered page region: a Cairo ARGB32 image surface that nothing else holds. Made on a worker thread and handed
// to the main loop; from then on it belongs to the main loop.
struct PdfPageImage {
  std::shared_ptr<cairo_surface_t> surface;
  int width = 0;
  int height = 0;

  // The image as PNG bytes; empty when encoding fails.
  [[nodiscard]] std::vector<std::uint8_t> encodePng() const;
};

// What opening or rendering a PDF fails with: the engine's message.
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One loaded PDF. Poppler must never render one document from two threads, so every use of the document runs on
// this document's own ordered worker lane; the page count and sizes are read once when it opens. Shared by
// shared_ptr among its holders; the last holder to let go closes it, after the queued renders have run. Main loop
// only.
class PdfDocument {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Opens `bytes` on a lane of its own; fails with PdfError carrying the engine's message.
  [[nodiscard]] static Future<std::shared_ptr<PdfDocument>> open(std::shared_ptr<const Bytes> bytes,
                                                                 std::string sourceName = {});

  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;
  ~PdfDocument();

  [[nodiscard]] const std::string& sourceName() const { return sourceName_; }
  [[nodiscard]] int pageCount() const { return static_cast<int>(pageSizes_.size()); }
  // 0-based; a page out of range has the size 0 × 0.
  [[nodiscard]] PdfPageSize pageSize(int pageIndex) const;

  // Renders `region` of page `pageIndex` (0-based) at `scale` device pixels per point on a white ground, with the
  // PDF's own annotations when `withAnnotations`. Runs on the document's lane, in submission order. Fails with
  // PdfError for a page out of range or an empty region.
  [[nodiscard]] Future<PdfPageImage> render(int pageIndex, double scale, PdfPixelRect region,
                                            bool withAnnotations = true);
  // The whole page at `fullWidth` × `fullHeight` pixels.
  [[nodiscard]] Future<PdfPageImage> renderWhole(int pageIndex, int fullWidth, int fullHeight,
                                                 bool withAnnotations = true);

  // The engine's document, used on the lane alone (in pdf_document.cpp).
  struct Handle;

 private:
  PdfDocument(std::shared_ptr<Handle> handle, std::vector<PdfPageSize> sizes, std::string sourceName);

  // Declared first so that it is destroyed last: its destructor waits for the queued renders, which hold `handle_`.
  std::shared_ptr<WorkerQueue> lane_;
  std::shared_ptr<Handle> handle_;
  std::vector<PdfPageSize> pageSizes_;
  std::string sourceName_;
};

}  // namespace tessarel::platform
