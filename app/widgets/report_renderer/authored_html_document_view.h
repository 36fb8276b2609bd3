#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

struct AuthoredHtmlDocumentInputs {
  // Another value is another document.
  std::string documentId;
  std::function<platform::Future<std::shared_ptr<const HtmlRenderPayload>>()> fetchPayload;
  // The owner's refresh token: another value fetches the same document again.
  std::int64_t revision = 0;
  std::string loadingKey;
  std::string errorKey;
  std::string canvasKey;
  // Shown when no payload could be fetched yet.
  std::string loadErrorMessage;
  // Shown above a payload whose refresh failed.
  std::string refreshErrorMessage;
  std::string startErrorMessage;
  // The view of an empty payload, made with new and not managed: the document view owns it.
  std::function<Gtk::Widget*()> emptyStateBuilder;
  AnchoredEditCallback onEdit;
  // Where the renderer page is; none asks the process's loopback asset server.
  RendererUriResolver resolveRendererUri;
};

// An authored document fetched through a callback and shown in the embedded renderer. It keeps one renderer
// controller for the document's life, so that a refreshed payload is pushed into the page already loaded, and shows,
// by the first rule that applies: a progress indicator while loading without a payload (`loadingKey`); the error
// text with "Try again" when no payload could be had (`errorKey`); the empty state for a blank payload; else the
// renderer (`canvasKey`), under a banner with "Retry document refresh" when a refresh failed. Only the latest fetch
// counts; a failure is logged as "AuthoredHtmlDocumentView: payload fetch failed: " and the failure, and never
// removes a payload already shown.
//
// Main loop only. Destroying the view drops what its fetches bring later and disposes its controller.
class AuthoredHtmlDocumentView : public Gtk::Box {
 public:
  explicit AuthoredHtmlDocumentView(AuthoredHtmlDocumentInputs inputs);
  ~AuthoredHtmlDocumentView() override;

  // Another documentId forgets the payload and fetches with the progress indicator; another revision fetches
  // without it, the current document staying on screen.
  void update(AuthoredHtmlDocumentInputs inputs);

  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& errorText() const { return error_; }
  [[nodiscard]] const std::shared_ptr<const HtmlRenderPayload>& payload() const { return payload_; }
  [[nodiscard]] const std::shared_ptr<ReportRendererController>& rendererController() const { return controller_; }
  // None while no renderer is shown.
  [[nodiscard]] EmbeddedReportRendererView* embeddedView() { return embedded_.get(); }

 private:
  void fetch(bool showLoading);
  void rebuild();
  [[nodiscard]] EmbeddedReportRendererInputs embeddedInputs() const;
  void dropEmbedded();

  AuthoredHtmlDocumentInputs inputs_;
  std::shared_ptr<ReportRendererController> controller_ = std::make_shared<ReportRendererController>();
  std::shared_ptr<const HtmlRenderPayload> payload_;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::uint64_t fetchGeneration_ = 0;
  Gtk::Box states_;
  std::unique_ptr<EmbeddedReportRendererView> embedded_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
