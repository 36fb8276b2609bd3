#include "app/screens/reports/report_html_body.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/services/api/reports_api.h"
#include "app/services/report_renderer/authored_html_document_view.h"
#include "app/services/report_renderer/renderer_state_views.h"
#include "app/services/report_renderer/report_brand_logo_source.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/brand_logos_notifier.h"

namespace tessarel {
namespace {

platform::Future<std::shared_ptr<const HtmlRenderPayload>> fetchReportPayload(platform::ProviderContainer* container,
                                                                              std::string reportId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> client = container->future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> http = co_await client;
  ReportsApi reports(std::move(http));
  platform::Future<ReportRenderPayload> fetching = reports.getHtmlRenderPayload(reportId);
  ReportRenderPayload payload = co_await fetching;
  platform::Future<std::string> logo =
      reportBrandLogoSourceOrNone(reports, container->read(brandLogoServiceProvider), std::move(reportId));
  std::string logoSource = co_await logo;
  co_return std::make_shared<const ReportRenderPayload>(payload.withBrandLogoSource(std::move(logoSource)));
}

Gtk::Widget* makeEmptyReportState() {
  auto* empty = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12);
  empty->set_name("report_html_empty");
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->pack_start(
      *makeSymbolicIcon("x-office-document-symbolic", 48, ThemeStyleProvider::currentTheme().colorScheme.outline),
      Gtk::PACK_SHRINK);
  empty->pack_start(*Gtk::make_managed<Gtk::Label>("This report is empty."), Gtk::PACK_SHRINK);
  empty->show_all();
  return empty;
}

}  // namespace

Gtk::Widget* makeReportHtmlBody(platform::ProviderContainer& container, const std::string& reportId) {
  auto* document = Gtk::make_managed<AuthoredHtmlDocumentView>(AuthoredHtmlDocumentInputs{
      .documentId = reportId,
      .fetchPayload = [container = &container, reportId] { return fetchReportPayload(container, reportId); },
      .revision = 0,
      .loadingKey = "report_html_loading",
      .errorKey = "report_html_error",
      .canvasKey = "report_html_canvas_" + reportId,
      .loadErrorMessage = "Could not load this report.",
      .refreshErrorMessage = "Could not refresh this report.",
      .startErrorMessage = "Could not start report preview.",
      .emptyStateBuilder = makeEmptyReportState,
      .onEdit = nullptr,
      .resolveRendererUri = nullptr,
  });
  // Keyed by the report, so that another report gets a body of its own.
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body->set_name("report_html_body_" + reportId);
  body->pack_start(*document, true, true);
  return body;
}

}  // namespace tessarel
