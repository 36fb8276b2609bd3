#pragma once

#include <gtkmm/bin.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/interactive_html/interactive_html_navigation_policy.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class WebView;
}  // namespace tessarel::platform

namespace tessarel {

// Opens a link the user clicked in the default browser: true when something opened it, false when nothing could;
// fails when opening went wrong.
using InteractiveHtmlLinkOpener = std::function<platform::Future<bool>(std::string url)>;

// What a stand-alone document is shown as: a summary shell as its snapshot with the tab program, any other document
// in the sandboxed child frame of the fixed outer page.
struct InteractiveHtmlPreparedDocument {
  std::optional<std::string> childDataUrl;
  std::string initialDocument;
  bool usesSanitizedSummary = false;
};

// Sanitises or encodes the text; pure, run on a worker.
[[nodiscard]] InteractiveHtmlPreparedDocument prepareInteractiveHtmlDocument(const std::string& text,
                                                                             bool summaryShell);

// One stand-alone HTML document in an embedded web view without any reach: no bridge, no network, no pop-ups, and
// every navigation decided by an InteractiveHtmlNavigationPolicy. Links the user clicks open through `openLink`.
// The document is prepared on a worker; the web view is made once it is ready.
//
// Main loop only. Keyed by the text and the summary-shell flag: another pair makes a fresh web view and policy.
// Destroying the view drops a preparation under way and stops its page; nothing it started logs after that.
class InteractiveHtmlView : public Gtk::Bin {
 public:
  InteractiveHtmlView(std::string text, bool summaryShell, InteractiveHtmlLinkOpener openLink);
  ~InteractiveHtmlView() override;

  void setDocument(std::string text, bool summaryShell);

  // None while the document is being prepared.
  [[nodiscard]] platform::WebView* webView() { return webView_.get(); }
  [[nodiscard]] const std::optional<InteractiveHtmlPreparedDocument>& prepared() const { return prepared_; }

 private:
  platform::Future<void> showDocument(platform::CancellationToken owner, std::string text, bool summaryShell);
  [[nodiscard]] bool allowNavigation(const std::string& url, bool userGesture);
  platform::Future<void> openExternally(platform::CancellationToken owner, std::string url);
  void dropWebView();

  std::string text_;
  bool summaryShell_ = false;
  InteractiveHtmlLinkOpener openLink_;
  std::optional<InteractiveHtmlPreparedDocument> prepared_;
  std::optional<InteractiveHtmlNavigationPolicy> policy_;
  std::unique_ptr<platform::WebView> webView_;
  // The work of the document shown; another document cancels it.
  std::unique_ptr<platform::CancellationScope> documentScope_;
};

}  // namespace tessarel
