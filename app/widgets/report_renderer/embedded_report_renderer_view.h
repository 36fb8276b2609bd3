#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/report_renderer/report_renderer_view.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

using RendererUriResolver = std::function<platform::Future<std::string>()>;

struct EmbeddedReportRendererInputs {
  std::shared_ptr<const HtmlRenderPayload> payload;
  // Shown in place of the renderer when it cannot start ("Could not start report preview.").
  std::string startErrorMessage;
  // The renderer view's widget name.
  std::string key;
  std::shared_ptr<ReportRendererController> controller;
  AnchoredEditCallback onEdit;
  SummaryEditCallback onSummaryEdit;
  // Where the renderer page is; none asks the process's loopback asset server (resolveEmbeddedReportRendererUri).
  RendererUriResolver resolveRendererUri;
};

// The renderer as every screen that shows a render payload uses it: a centred progress indicator while the
// loopback renderer URI is on its way, `startErrorMessage` centred when it cannot be had (the failure logged once, as
// "EmbeddedReportRendererView: renderer could not start: " and the failure), else a ReportRendererView on that URI.
// The URI is asked for once per view. Main loop only; after destruction nothing it started logs or shows.
class EmbeddedReportRendererView : public Gtk::Box {
 public:
  explicit EmbeddedReportRendererView(EmbeddedReportRendererInputs inputs);
  ~EmbeddedReportRendererView() override;

  // New inputs reach the renderer view once it is shown.
  void update(EmbeddedReportRendererInputs inputs);

  // None until the URI is resolved.
  [[nodiscard]] ReportRendererView* rendererView() { return renderer_.get(); }

 private:
  void showRenderer(const std::string& uri);
  void showStartError();
  [[nodiscard]] ReportRendererInputs rendererInputs(std::string uri) const;
  void clear();

  EmbeddedReportRendererInputs inputs_;
  std::string rendererUri_;
  std::unique_ptr<Gtk::Widget> placeholder_;
  std::unique_ptr<ReportRendererView> renderer_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
