/*
 * Fits the shared authored HTML body to one saved template. The constructor hands the base class a
 * bundle of widget keys, messages, a fetch function and a refresh provider, built from the
 * template's id. The overrides supply what differs for a template: how an anchored edit is sent
 * and what stands in for a missing document. Both sending paths pass the same template, chat
 * callback and token, and give their result to toastUnlessSent.
 */
#include "app/screens/reports/widgets/report_template_html_body.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>
#include <utility>

#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_template_edit_scope_provider.h"
#include "app/services/report_agent/report_template_agent_prompts.h"
#include "app/services/report_agent/report_template_format_upgrade.h"
#include "app/services/report_controllers/report_html_payloads.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report_template.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The label is managed, so the container it is packed into deletes it. Wrapping by word, then by
// character, lets even a single long word break instead of widening the label.
Gtk::Label* makeStateLabel(const std::string& text, TextStyle style, Color color) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // Keeps the state at most about 420 pixels wide, without forcing that width on a narrow window.
  label->set_max_width_chars(48);
  return label;
}

// Needs the id alone, because it runs while the base class is being constructed and template_ does
// not exist yet.
AuthoredHtmlBodyInputs templateBodyInputs(const std::string& templateId) {
  return AuthoredHtmlBodyInputs{
      .bodyKey = "report_template_html_body",
      .document =
          AuthoredHtmlDocumentInputs{
              .documentId = templateId,
              .loadingKey = "report_template_html_loading",
              .errorKey = "report_template_html_error",
              .canvasKey = "report_template_html_preview_renderer",
              .loadErrorMessage = "Could not load this template.",
              .refreshErrorMessage = "Could not refresh this template.",
              .startErrorMessage = "Could not start template preview.",
          },
      .fetchPayload = fetchReportTemplateHtmlPayload,
      .canvasRefresh = reportTemplateCanvasRefreshProvider(templateId),
      .dropPin =
          [templateId](platform::ProviderContainer& container) {
            // Setting nullopt clears the scope stored under this template's id. The lambda holds
            // its own copy of the id and receives the container as an argument, so it uses no
            // member of the body.
            container.notifier(reportTemplateEditScopeProvider(templateId)).set(std::nullopt);
          },
      .sendFailedText = kReportTemplateEditSendFailedText,
  };
}

}  // namespace

// `reportTemplate` must not be null: its id is read here. The base is initialised before
// template_, so that read happens before the pointer is moved away.
ReportTemplateHtmlBody::ReportTemplateHtmlBody(platform::ProviderContainer& container,
                                               std::shared_ptr<const ReportTemplate> reportTemplate,
                                               std::function<void()> onOpenChat)
    : AuthoredHtmlBody(container, templateBodyInputs(reportTemplate->id), std::move(onOpenChat)),
      template_(std::move(reportTemplate)) {}

void ReportTemplateHtmlBody::dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) {
  // A null edit and an edit of another kind both give a null cast, and are dropped without a send
  // or a toast.
  const auto* templateEdit = dynamic_cast<const ReportTemplateAnchoredEdit*>(edit.get());
  if (!templateEdit) return;
  toastUnlessSent(sendReportTemplateAnchoredEdit(container_.read(platform::containerRefProvider), template_,
                                                 *templateEdit, onOpenChat_, token()));
}

Gtk::Widget* ReportTemplateHtmlBody::makeEmptyState() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Tested once for each build, so the explanatory labels and the button's caption agree.
  const bool upgradable = canUpgradeReportTemplateFormat(*template_);
  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  empty->set_name("report_template_html_preview_empty");
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->pack_start(*makeSymbolicIcon("x-office-document-symbolic", 56, theme.colorScheme.outline), Gtk::PACK_SHRINK);
  if (upgradable) {
    // A copy, so the heavier weight stays out of the shared theme.
    TextStyle title = theme.textTheme.titleMedium;
    title.fontWeight = 600;
    empty->pack_start(*makeStateLabel("This template uses the older report format", title, theme.colorScheme.onSurface),
                      Gtk::PACK_SHRINK);
    empty->pack_start(*makeStateLabel("Converting builds its layout from the sections and writing guidance it already "
                                      "has. Those stay exactly as they are.",
                                      theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
                      Gtk::PACK_SHRINK);
  }
  auto* button = Gtk::make_managed<Gtk::Button>(upgradable ? "Convert to new format" : "Create appearance");
  button->set_name("report_template_create_appearance");
  button->get_style_context()->add_class("suggested-action");
  button->set_halign(Gtk::ALIGN_CENTER);
  // The lambda holds a bare `this` that sigc does not track, so the button must not outlive the
  // body.
  button->signal_clicked().connect([this] { requestAppearance(); });
  empty->pack_start(*button, Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so the whole box is shown before it is returned.
  empty->show_all();
  return empty;
}

// Serves both captions of the empty state's button; the request is given the template, not which
// caption was showing.
void ReportTemplateHtmlBody::requestAppearance() {
  toastUnlessSent(sendReportTemplateAppearanceRequest(container_.read(platform::containerRefProvider), template_,
                                                      onOpenChat_, token()));
}

}  // namespace tessarel
