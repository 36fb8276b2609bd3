#pragma once

#include <functional>
#include <memory>

#include "app/screens/reports/widgets/authored_html_body.h"

namespace tessarel {

struct ReportTemplate;

// The Appearance tab of a saved template: its render payload in the authored document view
// ("report_template_html_loading", "report_template_html_error", "report_template_html_preview_renderer"), fetched
// again in the background whenever the template's canvas counter moves. An anchored edit is pinned and sent to the
// template's agent session. A template without HTML shows "report_template_html_preview_empty": the offer to convert
// a template of the older format, else to create its appearance; each press sends one request. A failed send
// toasts "Could not send the template edit."; leaving the body drops its pin. Main loop only; `container` outlives
// it, and nothing it started touches it once gone.
class ReportTemplateHtmlBody : public AuthoredHtmlBody {
 public:
  // `onOpenChat` reveals the chat before each prompt is sent; none where the chat is always in view.
  ReportTemplateHtmlBody(platform::ProviderContainer& container, std::shared_ptr<const ReportTemplate> reportTemplate,
                         std::function<void()> onOpenChat = {});

  void dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) override;

 private:
  [[nodiscard]] Gtk::Widget* makeEmptyState() override;
  void requestAppearance();

  std::shared_ptr<const ReportTemplate> template_;
};

}  // namespace tessarel
