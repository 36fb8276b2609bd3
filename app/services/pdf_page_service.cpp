/*
 * Loads a stored PDF, opens it, renders its first page at thumbnail size and encodes the picture
 * as PNG, each step awaited before the next. A failure on the way ends in an empty optional, while
 * cancellation is passed on to the caller. The bytes-only variant runs the same path and unpacks
 * its result.
 */
#include "app/services/pdf_page_service.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/worker.h"
#include "platform/pdf/pdf_engine.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"

namespace tessarel {

namespace {

// Takes the image by value, so the worker call has its own image object for as long as it encodes.
std::vector<std::uint8_t> encode(platform::PdfPageImage image) { return image.encodePng(); }

}  // namespace

platform::Future<std::optional<PdfPageRenderResult>> PdfPageService::renderPage(
    std::shared_ptr<S3Object> object) const {
  // Read before `object` is moved into the loader, because the error log below still needs it; a
  // null object or a missing id gives an empty string.
  const std::string fileId = object && object->id ? *object->id : "";
  try {
    platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(std::move(object));
    std::shared_ptr<const S3Object::Bytes> bytes = co_await loading;
    // Thumbnails open a document of their own: the viewer's shared one may be busy rendering at full size.
    platform::Future<std::shared_ptr<platform::PdfDocument>> opening =
        platform::PdfEngine::instance().open({"", std::move(bytes)});
    std::shared_ptr<platform::PdfDocument> document = co_await opening;
    // Must come before the page size is asked for: a document without pages has no index 0.
    if (document->pageCount() < kPageNumber) {
      logError("Invalid page number " + std::to_string(kPageNumber) + " for PDF with " +
               std::to_string(document->pageCount()) + " pages");
      co_return std::nullopt;
    }
    // The page's own box decides nothing beyond the thumbnail's: a page of 30,000 points would be 20,000 pixels.
    const platform::PdfPageSize size = document->pageSize(kPageNumber - 1);
    const double longer = std::max(size.width, size.height);
    // A PDF point is 1/72 inch, so 48 dpi is a factor of 2/3: a page of 595 by 842 points becomes
    // 397 by 561 pixels. Beyond 1536 points the side limit gives the smaller factor and takes
    // over. Without a positive side, 1.0 stands in to avoid dividing by zero.
    const double scale = std::min(kDpi / 72, longer > 0 ? kMaxSide / longer : 1.0);
    // Keeps a very thin page renderable: 0.6 points times 2/3 is 0.4, which would round to 0
    // pixels.
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    platform::Future<platform::PdfPageImage> rendering = document->renderWhole(kPageNumber - 1, width, height);
    platform::PdfPageImage image = co_await rendering;
    // Only the image is needed from here on, so this reference to the document is not held through
    // the encoding.
    document.reset();
    if (!image.surface) co_return std::nullopt;
    platform::Future<std::vector<std::uint8_t>> encoding = platform::runOnWorker(&encode, std::move(image));
    std::vector<std::uint8_t> png = co_await encoding;
    if (png.empty()) co_return std::nullopt;
    co_return PdfPageRenderResult{std::move(png)};
  } catch (const platform::CancelledError&) {
    // Without this handler the one below would turn a cancellation into a logged error and an
    // empty result.
    throw;
  } catch (...) {
    logError("Error rendering PDF page " + std::to_string(kPageNumber) + ": " +
                 describeException(std::current_exception()).text,
             {{"pdfFileId", fileId},
              {"pageNumber", std::to_string(kPageNumber)},
              {"dpi", std::to_string(static_cast<int>(kDpi))},
              {"stackTrace", ""}});
  }
  co_return std::nullopt;
}

platform::Future<std::optional<std::vector<std::uint8_t>>> PdfPageService::renderPageToImage(
    std::shared_ptr<S3Object> object) const {
  platform::Future<std::optional<PdfPageRenderResult>> rendering = renderPage(std::move(object));
  std::optional<PdfPageRenderResult> result = co_await rendering;
  if (!result) co_return std::nullopt;
  co_return std::move(result->png);
}

}  // namespace tessarel
