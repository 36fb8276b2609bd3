#pragma once

#include <gtkmm/overlay.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/services/report_renderer/report_renderer_controller.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/html_render_payload.h"

namespace Gtk {
class Label;
}

namespace tessarel::platform {
class WebView;
struct WebBridgeCall;
class WebBridgeReply;
struct WebLoadError;
}  // namespace tessarel::platform

namespace tessarel {

using AnchoredEditCallback = std::function<void(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit)>;
using SummaryEditCallback = std::function<void(const AssessmentSummaryAnchoredEdit& edit)>;

struct ReportRendererInputs {
  // "http://127.0.0.1:<port>/html-host.html?embedded=1&nativeHost=1".
  std::string rendererUri;
  std::shared_ptr<const HtmlRenderPayload> payload;
  // An owner's controller, kept across rebuilds; none makes the view use and own one of its own.
  std::shared_ptr<ReportRendererController> controller;
  // Every anchored edit that parses against the payload shown.
  AnchoredEditCallback onEdit;
  // The anchored edits of an assessment summary.
  SummaryEditCallback onSummaryEdit;
};

// One render payload in the renderer page: the page is loaded from the loopback asset server into an embedded web
// view, the payload goes in through the controller once the page calls "tessarelReportHostReady" and again at every
// change, and the page's anchored edits come back through "tessarelReportAnchoredEdit", parsed against the payload
// shown. A call is honoured only from the renderer page's top frame (the only one the bridge reaches; its URI is
// checked at the call) of the current load, controller and attach generation; any other is answered with nothing.
// Navigation is locked to the renderer page and its own frames; a failed load or an ended web process is replaced by
// an error view with "Try again". While loading, a progress indicator lies over the page.
//
// Main loop only. Destroying the view detaches it from the controller (disposing one it owns), stops its web view
// and its pushes; nothing it started logs or calls back after that.
class ReportRendererView : public Gtk::Overlay {
 public:
  explicit ReportRendererView(ReportRendererInputs inputs);
  ~ReportRendererView() override;

  // New inputs from the owner: another controller is bound in place of the old one, another payload object is
  // pushed, another renderer URI is loaded.
  void update(ReportRendererInputs inputs);
  // Loads the renderer page again (the error view's "Try again").
  void reload();

  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& loadError() const { return loadError_; }
  [[nodiscard]] std::uint64_t loadGeneration() const { return loadGeneration_; }
  [[nodiscard]] const std::shared_ptr<const HtmlRenderPayload>& activePayload() const { return activePayload_; }
  [[nodiscard]] const std::shared_ptr<ReportRendererController>& rendererController() const { return controller_; }
  // The embedded web view, for tests and benchmarks that drive the page.
  [[nodiscard]] platform::WebView& webView() { return *webView_; }

  static constexpr const char* kHostReadyHandler = "tessarelReportHostReady";
  static constexpr const char* kAnchoredEditHandler = "tessarelReportAnchoredEdit";

 private:
  // What a handler captured when it was registered; it is current while all four still match.
  struct HandlerStamp {
    const platform::WebView* webView;
    const ReportRendererController* controller;
    std::uint64_t attachGeneration;
    std::uint64_t loadGeneration;
  };

  void bindController();
  void unbindController();
  void registerHandlers();
  void removeHandlers();
  [[nodiscard]] bool isCurrent(const HandlerStamp& stamp) const;
  [[nodiscard]] bool isTrusted(const platform::WebBridgeCall& call) const;
  void onHostReady(const HandlerStamp& stamp, platform::WebBridgeCall call, platform::WebBridgeReply reply);
  void onAnchoredEdit(const HandlerStamp& stamp, platform::WebBridgeCall call, platform::WebBridgeReply reply);
  void push(const std::shared_ptr<const HtmlRenderPayload>& payload);
  void onLoadStarted();
  void onLoadFailed(const platform::WebLoadError& error);
  [[nodiscard]] bool allowNavigation(const std::string& url) const;
  void showState();

  ReportRendererInputs inputs_;
  std::shared_ptr<ReportRendererController> controller_;
  bool ownsController_ = false;
  std::optional<std::uint64_t> attachGeneration_;
  std::shared_ptr<const HtmlRenderPayload> activePayload_;
  bool loading_ = true;
  std::optional<std::string> loadError_;
  std::uint64_t loadGeneration_ = 0;
  std::unique_ptr<platform::WebView> webView_;
  Gtk::Widget* webWidget_ = nullptr;
  Gtk::Widget* progress_ = nullptr;
  Gtk::Widget* errorView_ = nullptr;
  Gtk::Label* errorText_ = nullptr;
  // Pushes into the page end with the view.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
