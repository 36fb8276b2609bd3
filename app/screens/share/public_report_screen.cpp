/*
 * Binds the page to publicReportPayloadProvider for its reference and keeps one widget at a time
 * in the body: spinner, failure text or report renderer. The constructor builds the bar and body
 * before it binds; the bound callback then turns a state into a widget and hands it to showBody.
 * shownKey_ names what the body holds, so a repeated state leaves the widget alone. Taking the
 * page out of its parent ends the binding and empties the body.
 */
#include "app/screens/share/public_report_screen.h"

#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/core/route_paths.h"
#include "app/services/providers/public_share_providers.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {

PublicReportScreen::PublicReportScreen(platform::ProviderContainer& container, std::string ref)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      ref_(std::move(ref)),
      body_(Gtk::ORIENTATION_VERTICAL) {
  set_name("public_report_screen");
  auto* title = Gtk::make_managed<Gtk::Label>("Shared report");
  (void)pageAppBar(*this, *title, "public_report", kDashboardLocation);
  body_.set_name("public_report_body");
  pack_start(body_, true, true);
  body_.show();
  platform::bindProvider(*this, container_, publicReportPayloadProvider(ref_),
                         [this](const platform::AsyncValue<ReportRenderPayload>& state) {
                           // The error is tested before the value, so a state that has both shows
                           // the failure text and takes away a report already on screen.
                           if (state.error()) {
                             if (shownKey_ == "error") return;
                             auto* text = Gtk::make_managed<Gtk::Label>(kErrorText);
                             text->set_name("public_report_error");
                             text->set_line_wrap(true);
                             text->set_justify(Gtk::JUSTIFY_CENTER);
                             text->set_margin_start(24);
                             text->set_margin_end(24);
                             text->set_halign(Gtk::ALIGN_CENTER);
                             text->set_valign(Gtk::ALIGN_CENTER);
                             showBody(*text, Shown::error, "error");
                           } else if (const ReportRenderPayload* payload = state.value()) {
                             // A report with uid "7" has the key "public_report_7". The same uid
                             // again keeps the present renderer, even if other parts of the
                             // payload differ. The prefix keeps a uid from matching "error" or
                             // "progress".
                             const std::string key = "public_report_" + payload->reportUid();
                             if (shownKey_ == key) return;
                             auto* view = Gtk::make_managed<EmbeddedReportRendererView>(EmbeddedReportRendererInputs{
                                 .payload = std::make_shared<const ReportRenderPayload>(*payload),
                                 .startErrorMessage = "Could not start report preview.",
                                 .key = key,
                                 .controller = nullptr,
                                 .onEdit = nullptr,
                                 .onSummaryEdit = nullptr,
                                 .resolveRendererUri = nullptr});
                             showBody(*view, Shown::report, key);
                             // Set after showBody, which clears renderer_ whatever it puts in.
                             renderer_ = view;
                           } else {
                             if (shownKey_ == "progress") return;
                             Gtk::Widget* spinner = makeCentredProgress("public_report_progress", kPageProgressSize);
                             showBody(*spinner, Shown::progress, "progress");
                           }
                         });
}

void PublicReportScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // GTK also calls this when the page gains a parent; losing one without getting another is what
  // counts as leaving.
  if (!previousParent || get_parent()) return;
  // Unbound before the body is emptied, so no later state can fill it again.
  platform::unbindProviders(*this);
  renderer_ = nullptr;
  discardChildren(body_);
}

void PublicReportScreen::showBody(Gtk::Widget& widget, Shown shown, std::string key) {
  renderer_ = nullptr;
  discardChildren(body_);
  shown_ = shown;
  shownKey_ = std::move(key);
  body_.pack_start(widget, true, true);
  widget.show_all();
}

}  // namespace tessarel
