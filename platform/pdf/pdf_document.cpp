/*
 * Opens a PDF held in memory and renders regions of its pages to cairo images. Each document has
 * its own lane, a WorkerQueue: open() has openOnLane() load the document and measure its pages
 * there, and render() checks its arguments, then queues a RenderJob for renderOnLane(). The Handle
 * with poppler's document is shared by PdfDocument and its queued jobs. Page sizes are read once
 * at opening, so pageSize() answers without poppler.
 */
#include "platform/pdf/pdf_document.h"

#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <cmath>
#include <utility>

#include "platform/pdf/poppler_library.h"

namespace tessarel::platform {

// Takes over the caller's reference to the document and gives it up once, which is why copying is
// deleted. The destructor body runs before bytes is destroyed, so the reference to poppler's
// document goes first.
struct PdfDocument::Handle {
  explicit Handle(PopplerDocument* opened) : document(opened) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { g_object_unref(document); }

  PopplerDocument* document;
  // Keeps the bytes alive as long as poppler reads from them.
  std::shared_ptr<const Bytes> bytes;
};

namespace {

struct Opened {
  std::shared_ptr<PdfDocument::Handle> handle;
  std::vector<PdfPageSize> sizes;
};

std::string takeMessage(GError* error, const char* fallback) {
  // The text is copied before the error that owns it is freed.
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

// On the document's lane.
Opened openOnLane(std::shared_ptr<const PdfDocument::Bytes> bytes) {
  // This wraps the bytes without copying or owning them, so the handle must hold them as long as
  // the document lives.
  GBytes* data = g_bytes_new_static(bytes->data(), bytes->size());
  GError* error = nullptr;
  PopplerDocument* document = poppler_document_new_from_bytes(data, nullptr, &error);
  g_bytes_unref(data);
  if (!document) throw PdfError(takeMessage(error, "The PDF could not be opened"));
  Opened opened;
  opened.handle = std::make_shared<PdfDocument::Handle>(document);
  opened.handle->bytes = std::move(bytes);
  const int count = poppler_document_get_n_pages(document);
  opened.sizes.reserve(count > 0 ? count : 0);
  for (int index = 0; index < count; ++index) {
    PopplerPage* page = poppler_document_get_page(document, index);
    PdfPageSize size;
    if (page) {
      poppler_page_get_size(page, &size.width, &size.height);
      g_object_unref(page);
    }
    // A page that cannot be read still gets an entry, so that indexes stay in step with page
    // numbers.
    opened.sizes.push_back(size);
  }
  return opened;
}

struct RenderJob {
  std::shared_ptr<PdfDocument::Handle> handle;
  int pageIndex = 0;
  double scale = 1;
  PdfPixelRect region;
  bool withAnnotations = true;
};

// On the document's lane.
PdfPageImage renderOnLane(RenderJob job) {
  PopplerPage* page = poppler_document_get_page(job.handle->document, job.pageIndex);
  if (!page) throw PdfError("Page " + std::to_string(job.pageIndex + 1) + " does not exist");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.region.width, job.region.height);
  // On failure cairo returns an error surface rather than null, and it too is destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    g_object_unref(page);
    throw PdfError("No image of " + std::to_string(job.region.width) + " × " + std::to_string(job.region.height) +
                   " pixels could be made");
  }
  cairo_t* cr = cairo_create(surface);
  // A new ARGB32 surface is transparent, so the white paper has to be painted first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The offset is in output pixels, so it is set before the scale: with scale 2 and region.x 100,
  // page point x = 60 lands at 60 × 2 - 100 = 20.
  cairo_translate(cr, -job.region.x, -job.region.y);
  cairo_scale(cr, job.scale, job.scale);
  if (job.withAnnotations) {
    poppler_page_render(page, cr);
  } else {
    poppler_page_render_for_printing_with_options(page, cr, POPPLER_PRINT_DOCUMENT);
  }
  cairo_destroy(cr);
  g_object_unref(page);
  cairo_surface_flush(surface);
  PdfPageImage image;
  image.surface = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
  image.width = job.region.width;
  image.height = job.region.height;
  return image;
}

}  // namespace

std::vector<std::uint8_t> PdfPageImage::encodePng() const {
  std::vector<std::uint8_t> png;
  if (!surface) return png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface.get(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  // A failure can come after some chunks were written, so the partial file is dropped.
  if (status != CAIRO_STATUS_SUCCESS) png.clear();
  return png;
}

PdfDocument::PdfDocument(std::shared_ptr<Handle> handle, std::vector<PdfPageSize> sizes, std::string sourceName)
    : handle_(std::move(handle)), pageSizes_(std::move(sizes)), sourceName_(std::move(sourceName)) {}

PdfDocument::~PdfDocument() {
  // Queued jobs keep their own reference, so a render under way does not lose its document.
  handle_.reset();
  // The lane's destructor waits for its queued renders; let a worker wait, not the main loop.
  if (lane_) detail::submitToSharedPool([lane = std::move(lane_)]() mutable { lane.reset(); });
}

Future<std::shared_ptr<PdfDocument>> PdfDocument::open(std::shared_ptr<const Bytes> bytes, std::string sourceName) {
  if (!bytes || bytes->empty()) throw PdfError("The PDF is empty");
  // Opened here on the main loop, before the lane's first poppler call.
  static_cast<void>(popplerLibrary());
  auto lane = std::make_shared<WorkerQueue>();
  Future<Opened> opening = lane->run([bytes = std::move(bytes)]() mutable { return openOnLane(std::move(bytes)); });
  Opened opened = co_await opening;
  std::shared_ptr<PdfDocument> document(
      new PdfDocument(std::move(opened.handle), std::move(opened.sizes), std::move(sourceName)));
  // render() uses lane_ without a check, so it must be set before the document is handed out.
  document->lane_ = std::move(lane);
  co_return document;
}

PdfPageSize PdfDocument::pageSize(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= pageCount()) return {};
  return pageSizes_[pageIndex];
}

Future<PdfPageImage> PdfDocument::render(int pageIndex, double scale, PdfPixelRect region, bool withAnnotations) {
  if (pageIndex < 0 || pageIndex >= pageCount()) {
    return Future<PdfPageImage>::failed(
        std::make_exception_ptr(PdfError("Invalid page number " + std::to_string(pageIndex + 1) + " for PDF with " +
                                         std::to_string(pageCount()) + " pages")));
  }
  // Written as !(scale > 0) so that NaN is refused too; isfinite() refuses infinity.
  if (region.width <= 0 || region.height <= 0 || !(scale > 0) || !std::isfinite(scale)) {
    return Future<PdfPageImage>::failed(std::make_exception_ptr(PdfError("Nothing to render")));
  }
  RenderJob job{handle_, pageIndex, scale, region, withAnnotations};
  return lane_->run([job = std::move(job)]() mutable { return renderOnLane(std::move(job)); });
}

Future<PdfPageImage> PdfDocument::renderWhole(int pageIndex, int fullWidth, int fullHeight, bool withAnnotations) {
  const PdfPageSize size = pageSize(pageIndex);
  // A page 600 wide shown at fullWidth 1200 gets scale 2. A width of 0 gives scale 0, which
  // render() refuses, and a bad index is refused there before the scale matters.
  const double scale = size.width > 0 ? fullWidth / size.width : 0;
  // The width sets the scale; a height that does not match the page's shape crops or pads at the bottom.
  return render(pageIndex, scale, PdfPixelRect{0, 0, fullWidth, fullHeight}, withAnnotations);
}

}  // namespace tessarel::platform
