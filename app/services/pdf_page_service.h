#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

class S3Object;

// The PNG bytes of a rendered page.
struct PdfPageRenderResult {
  std::vector<std::uint8_t> png;
};

// Renders the first page of a stored PDF into a small PNG (the file library's thumbnails). Holds no state; callers
// make one where they need it. The bytes come through S3ObjectLoader; opening, rendering and encoding run on the
// worker pool. Main loop only.
class PdfPageService {
 public:
  static constexpr int kPageNumber = 1;
  static constexpr double kDpi = 48;
  // The longest side of a thumbnail in pixels, whatever size the page claims.
  static constexpr double kMaxSide = 1024;

  // Page 1 at 48 dpi, fitted into kMaxSide pixels, or none when it cannot be rendered (logged: "Invalid page number
  // ..." for a PDF without pages, "Error rendering PDF page 1: ..." for any other failure). Never fails but for
  // cancellation.
  [[nodiscard]] platform::Future<std::optional<PdfPageRenderResult>> renderPage(std::shared_ptr<S3Object> object) const;
  // The PNG bytes of renderPage's result, or none.
  [[nodiscard]] platform::Future<std::optional<std::vector<std::uint8_t>>> renderPageToImage(
      std::shared_ptr<S3Object> object) const;
};

}  // namespace tessarel
