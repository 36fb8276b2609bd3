#include "app/screens/reports/report_html_body.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <optional>
#include <utility>

#include "app/screens/reports/report_anchored_edit_dispatch.h"
#include "app/services/api/reports_api.h"
#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/services/report_renderer/authored_html_document_view.h"
#include "app/services/report_renderer/renderer_state_views.h"
#include "app/services/report_renderer/report_brand_logo_source.h"
#include "app/widgets/context_extensions.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/brand_logos_notifier.h"

namespace tessarel {
namespace {

// Hands out its own Ref, for the prompt dispatch.
const auto reportBodyRefProvider =
    platform::Provider<platform::Ref>("reportBodyRefProvider", [](platform::Ref& ref) { return ref; });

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

Gtk::Widget* makeEmptyReportState(const std::function<void()>& onOpenChat) {
  auto* empty = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12);
  empty->set_name("report_html_empty");
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->pack_start(
      *makeSymbolicIcon("x-office-document-symbolic", 48, ThemeStyleProvider::currentTheme().colorScheme.outline),
      Gtk::PACK_SHRINK);
  empty->pack_start(*Gtk::make_managed<Gtk::Label>("This report is empty."), Gtk::PACK_SHRINK);
  if (onOpenChat) {
    // On a phone the chat is a tab of its own, so the empty report points the way to it.
    auto* open = Gtk::make_managed<Gtk::Button>("Open chat");
    open->set_name("report_html_empty_open_chat");
    open->set_halign(Gtk::ALIGN_CENTER);
    open->signal_clicked().connect([onOpenChat] { onOpenChat(); });
    empty->pack_start(*open, Gtk::PACK_SHRINK);
  }
  empty->show_all();
  return empty;
}

}  // namespace

ReportHtmlBody::ReportHtmlBody(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                               std::function<void()> onOpenChat)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      report_(std::move(report)),
      reportId_(report_->id.value_or("")),
      onOpenChat_(std::move(onOpenChat)) {
  set_name("report_html_body_" + reportId_);
  holdingRef_ = container_.listen(reportBodyRefProvider, [](const platform::Ref*, const platform::Ref&) {});
  const auto inputsFor = [this](int revision) {
    return AuthoredHtmlDocumentInputs{
        .documentId = reportId_,
        .fetchPayload = [container = &container_, id = reportId_] { return fetchReportPayload(container, id); },
        .revision = revision,
        .loadingKey = "report_html_loading",
        .errorKey = "report_html_error",
        .canvasKey = "report_html_canvas_" + reportId_,
        .loadErrorMessage = "Could not load this report.",
        .refreshErrorMessage = "Could not refresh this report.",
        .startErrorMessage = "Could not start report preview.",
        .emptyStateBuilder = [this] { return makeEmptyReportState(onOpenChat_); },
        .onEdit =
            [this](const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) { dispatchAnchoredEdit(edit); },
        .resolveRendererUri = nullptr,
    };
  };
  revision_ = container_.read(reportCanvasRefreshProvider(reportId_));
  document_ = Gtk::make_managed<AuthoredHtmlDocumentView>(inputsFor(revision_));
  pack_start(*document_, true, true);
  platform::bindProvider(*this, container_, reportCanvasRefreshProvider(reportId_),
                         [this, inputsFor](const int& revision) {
                           if (revision == revision_) return;
                           revision_ = revision;
                           document_->update(inputsFor(revision));
                         });
}

ReportHtmlBody::~ReportHtmlBody() {
  // Leaving the document drops a pin the agent has not written yet.
  container_.notifier(reportEditScopeProvider(reportId_)).set(std::nullopt);
}

void ReportHtmlBody::dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) {
  const auto* reportEdit = dynamic_cast<const ReportAnchoredEdit*>(edit.get());
  if (!reportEdit) return;
  platform::spawn(scope_, runSend(this, *reportEdit, scope_.token()));
}

platform::Future<void> ReportHtmlBody::runSend(ReportHtmlBody* self, ReportAnchoredEdit edit,
                                               platform::CancellationToken token) {
  platform::Future<bool> sending =
      sendReportAnchoredEdit(self->container_.read(reportBodyRefProvider), self->report_, std::move(edit),
                             self->onOpenChat_ ? self->onOpenChat_ : std::function<void()>([] {}));
  const bool sent = co_await sending;
  if (token.isCancelled() || sent) co_return;
  showErrorToast(*self, kReportEditSendFailedText);
}

}  // namespace tessarel
