/*
 * Adapts the shared authored document body to reports. reportBodyInputs gives the base class its
 * widget names, messages, payload fetch and refresh counter, all tied to one report id. The two
 * overrides supply what differs in behaviour: where an anchored edit is sent and what a blank
 * report shows.
 */
#include "app/screens/reports/report_html_body.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>
#include <utility>

#include "app/screens/reports/report_anchored_edit_dispatch.h"
#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/report_controllers/report_html_payloads.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {
namespace {

// Derives the names and providers from the id, so two reports do not share a pin or a counter: id
// "42" gives "report_html_body_42" and "report_html_canvas_42". The pin callback keeps its own
// copy of the id and gets the container as an argument, so it does not depend on the widget.
AuthoredHtmlBodyInputs reportBodyInputs(const std::string& reportId) {
  return AuthoredHtmlBodyInputs{
      .bodyKey = "report_html_body_" + reportId,
      .document =
          AuthoredHtmlDocumentInputs{
              .documentId = reportId,
              .loadingKey = "report_html_loading",
              .errorKey = "report_html_error",
              .canvasKey = "report_html_canvas_" + reportId,
              .loadErrorMessage = "Could not load this report.",
              .refreshErrorMessage = "Could not refresh this report.",
              .startErrorMessage = "Could not start report preview.",
          },
      .fetchPayload = fetchReportHtmlPayload,
      .canvasRefresh = reportCanvasRefreshProvider(reportId),
      .dropPin =
          [reportId](platform::ProviderContainer& container) {
            container.notifier(reportEditScopeProvider(reportId)).set(std::nullopt);
          },
      .sendFailedText = kReportEditSendFailedText,
  };
}

}  // namespace

// `report` must not be null. The base is initialised before report_, so the id is read while the
// parameter still holds the report; only then is it moved.
ReportHtmlBody::ReportHtmlBody(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                               std::function<void()> onOpenChat)
    : AuthoredHtmlBody(container, reportBodyInputs(report->id.value_or("")), std::move(onOpenChat)),
      report_(std::move(report)) {}

// An edit that is null or of another kind fails the cast and is dropped without a toast.
void ReportHtmlBody::dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) {
  const auto* reportEdit = dynamic_cast<const ReportAnchoredEdit*>(edit.get());
  if (!reportEdit) return;
  // Without a chat callback a function that does nothing is passed, because calling an empty
  // std::function throws.
  toastUnlessSent(sendReportAnchoredEdit(container_.read(platform::containerRefProvider), report_, *reportEdit,
                                         onOpenChat_ ? onOpenChat_ : std::function<void()>([] {})));
}

Gtk::Widget* ReportHtmlBody::makeEmptyState() {
  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  empty->set_name("report_html_empty");
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->pack_start(
      *makeSymbolicIcon("x-office-document-symbolic", 48, ThemeStyleProvider::currentTheme().colorScheme.outline),
      Gtk::PACK_SHRINK);
  empty->pack_start(*Gtk::make_managed<Gtk::Label>("This report is empty."), Gtk::PACK_SHRINK);
  if (onOpenChat_) {
    // On a phone the chat is a tab of its own, so the empty report points the way to it.
    auto* open = Gtk::make_managed<Gtk::Button>("Open chat");
    open->set_name("report_html_empty_open_chat");
    open->set_halign(Gtk::ALIGN_CENTER);
    // The button holds its own copy of the callback and so does not reach back into this widget.
    open->signal_clicked().connect([onOpenChat = onOpenChat_] { onOpenChat(); });
    empty->pack_start(*open, Gtk::PACK_SHRINK);
  }
  // GTK 3 widgets start hidden, so the whole tree is shown before it is handed over.
  empty->show_all();
  return empty;
}

}  // namespace tessarel
