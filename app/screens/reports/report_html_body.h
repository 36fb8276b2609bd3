#pragma once

#include <functional>
#include <memory>

#include "app/screens/reports/widgets/authored_html_body.h"

namespace tessarel {

class Report;

// The report's body ("report_html_body_" + the id), fetched as its render payload and shown in the authored
// document view ("report_html_loading", "report_html_error", "report_html_canvas_" + the id, "report_html_empty" for
// a blank report), fetched again in the background whenever the report's canvas counter moves. An anchored edit is
// pinned and sent to the report's agent session; a failed send toasts "Could not send the report edit.". Leaving
// the body drops its pin. Main loop only; `container` outlives it, and nothing it started touches it once gone.
class ReportHtmlBody : public AuthoredHtmlBody {
 public:
  // `onOpenChat` reveals the chat before an edit is sent and is the empty state's "Open chat"
  // ("report_html_empty_open_chat"); none on desktop, where the panel is global.
  ReportHtmlBody(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                 std::function<void()> onOpenChat = {});

  void dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) override;

 private:
  [[nodiscard]] Gtk::Widget* makeEmptyState() override;

  std::shared_ptr<const Report> report_;
};

}  // namespace tessarel
