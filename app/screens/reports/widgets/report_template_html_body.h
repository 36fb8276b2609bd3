#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_subscription.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AuthoredDocumentAnchoredEdit;
class AuthoredHtmlDocumentView;
class ReportTemplateAnchoredEdit;
struct ReportTemplate;

// The Appearance tab of a saved template: its render payload in the authored document view
// ("report_template_html_loading", "report_template_html_error", "report_template_html_preview_renderer"), fetched
// again in the background whenever the template's canvas counter moves. An anchored edit is pinned and sent to the
// template's agent session. A template without HTML shows "report_template_html_preview_empty": the offer to convert
// a template of the older format, else to create its appearance; each press sends one request. A failed send
// toasts "Could not send the template edit."; leaving the body drops its pin. Main loop only; `container` outlives
// it, and nothing it started touches it once gone.
class ReportTemplateHtmlBody : public Gtk::Box {
 public:
  // `onOpenChat` reveals the chat before each prompt is sent; none where the chat is always in view.
  ReportTemplateHtmlBody(platform::ProviderContainer& container, std::shared_ptr<const ReportTemplate> reportTemplate,
                         std::function<void()> onOpenChat = {});
  ~ReportTemplateHtmlBody() override;

  [[nodiscard]] AuthoredHtmlDocumentView& document() { return *document_; }
  // What the document view's anchored-edit callback does; public for the tests, which have no renderer page.
  void dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit);

 private:
  [[nodiscard]] Gtk::Widget* makeEmptyState();
  void requestAppearance();
  [[nodiscard]] static platform::Future<void> runEdit(ReportTemplateHtmlBody* self, ReportTemplateAnchoredEdit edit,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runRequest(ReportTemplateHtmlBody* self,
                                                         platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<const ReportTemplate> template_;
  std::string templateId_;
  std::function<void()> onOpenChat_;
  AuthoredHtmlDocumentView* document_ = nullptr;
  int revision_ = 0;
  platform::ProviderSubscription holdingRef_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
