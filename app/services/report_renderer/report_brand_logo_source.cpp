/*
 * Turns a report's logo into text the renderer page can show, one awaited step at a time: read the
 * report, load the image, encode it on a worker. loadReportBrandLogoSource lets failures through,
 * while reportBrandLogoSourceOrNone runs it inside an inner coroutine and swaps a failure for an
 * empty string.
 */
#include "app/services/report_renderer/report_brand_logo_source.h"

#include <glib.h>

#include <utility>

#include "app/services/api/reports_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report.h"
#include "shared/src/services/brand_logos/brand_logo_service.h"
#include "shared/src/widgets/brand_logo_image.h"

namespace tessarel {

namespace {

// The PNG bytes may contain zeros, so their size goes along; the base64 text ends in NUL and can
// be appended as a C string. Both buffers are GLib allocations owned here, released once the URI
// holds its own copy.
std::string pngDataUri(const Glib::RefPtr<Gdk::Pixbuf>& image) {
  gchar* buffer = nullptr;
  gsize size = 0;
  image->save_to_buffer(buffer, size, "png");
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(buffer), size);
  std::string uri = std::string("data:image/png;base64,") + encoded;
  g_free(encoded);
  g_free(buffer);
  return uri;
}

}  // namespace

platform::Future<std::string> loadReportBrandLogoSource(std::shared_ptr<BrandLogoService> service,
                                                        std::optional<BrandLogo> logo) {
  // Tested before the service, so a report without a logo image works even when no service is set.
  if (!logo || !logo->imageUrl || logo->imageUrl->empty()) co_return std::string();
  if (!service) throw platform::StateError("No brand-logo service is set in brandLogoServiceProvider");
  platform::Future<Glib::RefPtr<Gdk::Pixbuf>> loading = loadBrandLogoImage(std::move(service), *logo->imageUrl);
  Glib::RefPtr<Gdk::Pixbuf> image = co_await loading;
  platform::Future<std::string> encoding = platform::runOnWorker(
      [](const Glib::RefPtr<Gdk::Pixbuf>& decoded) { return pngDataUri(decoded); }, std::move(image));
  std::string source = co_await encoding;
  co_return source;
}

platform::Future<std::string> reportBrandLogoSourceOrNone(ReportsApi reports, std::shared_ptr<BrandLogoService> service,
                                                          std::string reportId) {
  // The lambda captures nothing: its closure dies at the end of this statement, while its
  // parameters live on in the coroutine frame. `reportId` is copied, not moved, because the
  // warning below still needs it.
  platform::Future<std::string> attempt = [](ReportsApi reports, std::shared_ptr<BrandLogoService> service,
                                             std::string reportId) -> platform::Future<std::string> {
    platform::Future<std::optional<Report>> reading = reports.getReport(reportId);
    const std::optional<Report> report = co_await reading;
    platform::Future<std::string> loading =
        loadReportBrandLogoSource(std::move(service), report ? report->brandLogo : std::nullopt);
    std::string source = co_await loading;
    co_return source;
  }(std::move(reports), std::move(service), reportId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logWarning("Report renderer: could not load the brand logo of report " + reportId + ": " +
             describeException(failure).text);
  co_return std::string();
}

}  // namespace tessarel
