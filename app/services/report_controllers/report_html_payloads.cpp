/*
 * Fetches the render payload of a report or of a report template as a coroutine and returns it as
 * a shared, read-only base payload. Both paths first await the HTTP client from the container and
 * then ask the matching API. The report path goes on to fetch the brand logo's source and puts it
 * into the payload before returning.
 */
#include "app/services/report_controllers/report_html_payloads.h"

#include <utility>

#include "app/services/api/report_templates_api.h"
#include "app/services/api/reports_api.h"
#include "app/services/report_renderer/report_brand_logo_source.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report_template.h"
#include "shared/src/widgets/brand_logos_notifier.h"

namespace tessarel {

platform::Future<std::shared_ptr<const HtmlRenderPayload>> fetchReportHtmlPayload(
    platform::ProviderContainer* container, std::string reportId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> client = container->future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> http = co_await client;
  ReportsApi reports(std::move(http));
  // The id is passed by copy here because the logo request below still needs it.
  platform::Future<ReportRenderPayload> fetching = reports.getHtmlRenderPayload(reportId);
  ReportRenderPayload payload = co_await fetching;
  // The container is read again after two awaits, so it must still exist at this point. This is
  // the last use of the id, which is why it can be moved.
  platform::Future<std::string> logo =
      reportBrandLogoSourceOrNone(reports, container->read(brandLogoServiceProvider), std::move(reportId));
  std::string logoSource = co_await logo;
  co_return std::make_shared<const ReportRenderPayload>(payload.withBrandLogoSource(std::move(logoSource)));
}

platform::Future<std::shared_ptr<const HtmlRenderPayload>> fetchReportTemplateHtmlPayload(
    platform::ProviderContainer* container, std::string templateId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> client = container->future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> http = co_await client;
  platform::Future<ReportTemplateHtmlRenderPayload> fetching =
      ReportTemplatesApi(std::move(http)).getHtmlRenderPayload(std::move(templateId));
  ReportTemplateHtmlRenderPayload payload = co_await fetching;
  co_return std::make_shared<const ReportTemplateHtmlRenderPayload>(std::move(payload));
}

}  // namespace tessarel
