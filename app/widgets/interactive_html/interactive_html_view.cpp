#include "app/widgets/interactive_html/interactive_html_view.h"

#include <exception>
#include <utility>

#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"
#include "app/widgets/interactive_html/interactive_html_document.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/webview/web_view.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

InteractiveHtmlPreparedDocument prepareInteractiveHtmlDocument(const std::string& text, bool summaryShell) {
  InteractiveHtmlPreparedDocument prepared;
  if (summaryShell) {
    InteractiveHtmlSnapshotDocument snapshot = interactiveHtmlSnapshotDocument(text);
    prepared.usesSanitizedSummary = snapshot.summaryShell;
    if (prepared.usesSanitizedSummary) prepared.initialDocument = std::move(snapshot.html);
  }
  if (!prepared.usesSanitizedSummary) {
    prepared.childDataUrl = interactiveHtmlChildDataUrl(text);
    prepared.initialDocument = hardenInteractiveHtmlDocumentWithChildUrl(*prepared.childDataUrl);
  }
  return prepared;
}

InteractiveHtmlView::InteractiveHtmlView(std::string text, bool summaryShell, InteractiveHtmlLinkOpener openLink)
    : openLink_(std::move(openLink)) {
  set_name("interactive_html_view");
  set_hexpand(true);
  set_vexpand(true);
  text_ = std::move(text);
  summaryShell_ = summaryShell;
  documentScope_ = std::make_unique<platform::CancellationScope>();
  platform::spawn(*documentScope_, showDocument(documentScope_->token(), text_, summaryShell_));
}

InteractiveHtmlView::~InteractiveHtmlView() {
  documentScope_->cancel();
  dropWebView();
}

void InteractiveHtmlView::setDocument(std::string text, bool summaryShell) {
  if (text == text_ && summaryShell == summaryShell_) return;
  documentScope_->cancel();
  dropWebView();
  prepared_.reset();
  policy_.reset();
  text_ = std::move(text);
  summaryShell_ = summaryShell;
  documentScope_ = std::make_unique<platform::CancellationScope>();
  platform::spawn(*documentScope_, showDocument(documentScope_->token(), text_, summaryShell_));
}

void InteractiveHtmlView::dropWebView() {
  if (!webView_) return;
  // Out of this view as it goes; gtkmm's remove would keep the wrapped page alive.
  webView_.reset();
}

platform::Future<void> InteractiveHtmlView::showDocument(platform::CancellationToken owner, std::string text,
                                                         bool summaryShell) {
  platform::Future<InteractiveHtmlPreparedDocument> preparing = platform::runOnWorker(
      [summaryShell](std::string input) { return prepareInteractiveHtmlDocument(input, summaryShell); },
      std::move(text));
  InteractiveHtmlPreparedDocument prepared = co_await preparing;
  if (owner.isCancelled()) co_return;
  policy_.emplace(prepared.childDataUrl);
  prepared_ = std::move(prepared);
  // No bridge pages: nothing in the document reaches the host. JavaScript stays on for the summary's tab program;
  // the outer page and the child frame run nothing by their policies.
  webView_ = std::make_unique<platform::WebView>(
      platform::WebViewOptions{},
      platform::WebViewCallbacks{
          .onLoadStarted = [this] { policy_->documentLoadStarted(); },
          .onLoadFinished = nullptr,
          .onLoadFailed =
              [](const platform::WebLoadError& error) {
                logWarning("InteractiveHtmlView failed to load: " + error.description);
              },
          .allowNavigation = [this](const std::string& url,
                                    bool userGesture) { return allowNavigation(url, userGesture); },
          .onProcessTerminated =
              [](const std::string& description) { logWarning("InteractiveHtmlView failed to load: " + description); },
          .onConsoleMessage = nullptr,
      });
  Gtk::Widget* widget = Glib::wrap(webView_->widget());
  widget->set_hexpand(true);
  widget->set_vexpand(true);
  add(*widget);
  widget->show();
  webView_->loadHtml(prepared_->initialDocument);
}

bool InteractiveHtmlView::allowNavigation(const std::string& url, bool userGesture) {
  // WebKitGTK tells a navigation of a sub-frame by nothing. The main-frame flag only counts while the outer page's
  // load has not started, when no sub-frame exists yet; every later navigation is decided as the policy's
  // sub-frame rules decide it. A summary snapshot has no child URL, so every sub-frame load is cancelled.
  const InteractiveHtmlNavigationDecision decision =
      policy_->handle({.url = url, .mainFrame = true, .userGesture = userGesture});
  if (decision == InteractiveHtmlNavigationDecision::OpenExternally && documentScope_) {
    platform::spawn(*documentScope_, openExternally(documentScope_->token(), url));
  }
  return decision == InteractiveHtmlNavigationDecision::Allow;
}

platform::Future<void> InteractiveHtmlView::openExternally(platform::CancellationToken owner, std::string url) {
  const std::string shown = linkUrlForLog(url);
  platform::Future<bool> opening = [](InteractiveHtmlLinkOpener open, std::string url) -> platform::Future<bool> {
    platform::Future<bool> asked = open(std::move(url));
    co_return co_await asked;
  }(openLink_, std::move(url));
  const std::exception_ptr failure = co_await platform::failureOf(opening);
  if (owner.isCancelled()) co_return;
  if (failure) {
    logWarning("InteractiveHtmlView: failed to open link " + shown + ": " + describeException(failure).text);
  } else if (!opening.get()) {
    logWarning("InteractiveHtmlView: no external handler for " + shown);
  }
}

}  // namespace tessarel
