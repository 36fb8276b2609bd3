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
class Report;
class ReportAnchoredEdit;

// The report's body ("report_html_body_" + the id), fetched as its render payload and shown in the authored
// document view ("report_html_loading", "report_html_error", "report_html_canvas_" + the id, "report_html_empty" for
// a blank report), fetched again in the background whenever the report's canvas counter moves. An anchored edit is
// pinned and sent to the report's agent session; a failed send toasts "Could not send the report edit.". Leaving
// the body drops its pin. Main loop only; `container` outlives it, and nothing it started touches it once gone.
class ReportHtmlBody : public Gtk::Box {
 public:
  // `onOpenChat` reveals the chat before an edit is sent and is the empty state's "Open chat"
  // ("report_html_empty_open_chat"); none on desktop, where the panel is global.
  ReportHtmlBody(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                 std::function<void()> onOpenChat = {});
  ~ReportHtmlBody() override;

  [[nodiscard]] AuthoredHtmlDocumentView& document() { return *document_; }
  // What the document view's anchored-edit callback does; public for the tests, which have no renderer page.
  void dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit);

 private:
  [[nodiscard]] static platform::Future<void> runSend(ReportHtmlBody* self, ReportAnchoredEdit edit,
                                                      platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<const Report> report_;
  std::string reportId_;
  std::function<void()> onOpenChat_;
  AuthoredHtmlDocumentView* document_ = nullptr;
  int revision_ = 0;
  platform::ProviderSubscription holdingRef_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
