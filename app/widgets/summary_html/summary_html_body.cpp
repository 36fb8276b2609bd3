#include "app/widgets/summary_html/summary_html_body.h"

#include <gdk/gdk.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "app/widgets/interactive_html/interactive_html_navigation_policy.h"
#include "app/widgets/summary_html/summary_html_document.h"
#include "platform/async/owned_work.h"
#include "platform/identity/pkce.h"
#include "platform/webview/web_view.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/external_url_rule.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr double kScrollingPadding = 12;
// 16 random bytes as base64url: a nonce no fragment can guess.
constexpr std::size_t kNonceBytes = 16;

// The scroll settings go into the page: WebKitGTK scrolls inside the page, and overflow is what turns it off.
constexpr const char* kScrollingScript =
    "document.documentElement.style.overflowX = horizontal; document.body.style.overflowX = horizontal;"
    "document.documentElement.style.overflowY = vertical; document.body.style.overflowY = vertical; return 1;";

std::optional<double> numberOf(const std::string& json) {
  const char* start = json.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A page update that may find the page gone or reloading: nothing to report then.
platform::Future<void> quietly(platform::Future<std::string> work) { (void)co_await platform::failureOf(work); }

}  // namespace

SummaryHtmlBody::SummaryHtmlBody(std::string fragment, bool scrollable, InteractiveHtmlLinkOpener openLink)
    : fragment_(std::move(fragment)), scrollable_(scrollable), openLink_(std::move(openLink)) {
  set_name("summary_html_body");
  set_hexpand(true);
  webView_ = std::make_unique<platform::WebView>(
      platform::WebViewOptions{.bridgeInMemoryDocuments = true},
      platform::WebViewCallbacks{
          .onLoadStarted = nullptr,
          .onLoadFinished = [this] { applyScrolling(); },
          .onLoadFailed =
              [](const platform::WebLoadError& error) {
                logWarning("Summary webview failed to load: " + error.description);
              },
          .allowNavigation = [this](const std::string& url,
                                    bool userGesture) { return allowNavigation(url, userGesture); },
          .onProcessTerminated =
              [](const std::string& description) { logWarning("Summary webview failed to load: " + description); },
          .onConsoleMessage = nullptr,
      });
  if (!scrollable_) {
    webView_->addHandler(kHeightHandler, [this](platform::WebBridgeCall call, platform::WebBridgeReply reply) {
      onHeight(std::move(call), std::move(reply));
    });
  }
  Gtk::Widget* widget = Glib::wrap(webView_->widget());
  widget->set_hexpand(true);
  widget->set_vexpand(true);
  add(*widget);
  widget->show();
  applySize();
  // Now with the current theme, and again at each change of it.
  followScreenTheme(*this, [this](const ThemeData& theme) { load(theme); });
}

SummaryHtmlBody::~SummaryHtmlBody() {
  scope_.cancel();
  webView_->removeHandler(kHeightHandler);
  // Out of this box as it goes; gtkmm's remove would keep the wrapped page alive.
  webView_.reset();
}

void SummaryHtmlBody::update(std::string fragment, bool scrollable) {
  if (fragment == fragment_ && scrollable == scrollable_) return;
  fragment_ = std::move(fragment);
  if (scrollable != scrollable_) {
    scrollable_ = scrollable;
    if (scrollable_) {
      webView_->removeHandler(kHeightHandler);
    } else {
      webView_->addHandler(kHeightHandler, [this](platform::WebBridgeCall call, platform::WebBridgeReply reply) {
        onHeight(std::move(call), std::move(reply));
      });
    }
    applySize();
    applyScrolling();
  }
  load(ThemeStyleProvider::currentTheme());
}

void SummaryHtmlBody::load(const ThemeData& theme) {
  // The page is transparent, but the application's windows have no alpha channel: the view paints the surface the
  // summary lies on itself, or a dark theme's text would stand on white.
  const Color surface = theme.colorScheme.surface;
  webView_->setBackgroundColor(GdkRGBA{surface.red() / 255.0, surface.green() / 255.0, surface.blue() / 255.0, 1.0});
  document_ = summaryHtmlDocument(summaryStyleInputsOf(theme), fragment_, !scrollable_,
                                  scrollable_ ? kScrollingPadding : 0, platform::randomUrlSafeToken(kNonceBytes));
  webView_->loadHtml(document_);
}

void SummaryHtmlBody::onHeight(platform::WebBridgeCall call, platform::WebBridgeReply reply) {
  reply.answerUndefined();
  if (scope_.isCancelled() || scrollable_) return;
  if (!isSummaryDocumentUri(call.pageUri)) {
    logWarning("Ignoring summary height from non-document URL " + linkUrlForLog(call.pageUri));
    return;
  }
  const SummaryContentHeight::Outcome outcome = height_.report(numberOf(call.argumentJson));
  if (outcome.overflowChanged) applyScrolling();
  if (outcome.resized) applySize();
}

void SummaryHtmlBody::applySize() {
  if (scrollable_) {
    set_vexpand(true);
    set_size_request(-1, -1);
  } else {
    set_vexpand(false);
    set_size_request(-1, static_cast<int>(std::ceil(height_.height())));
  }
}

void SummaryHtmlBody::applyScrolling() {
  if (scope_.isCancelled()) return;
  const std::string horizontal = scrollable_ ? "auto" : "hidden";
  const std::string vertical = verticalScrolling() ? "auto" : "hidden";
  platform::spawn(scope_, quietly(webView_->callFunction(
                              kScrollingScript, {{"horizontal", horizontal}, {"vertical", vertical}}, scope_.token())));
}

bool SummaryHtmlBody::allowNavigation(const std::string& url, bool userGesture) {
  const std::string scheme = uriSchemeOf(url);
  if (url.empty() || scheme == "about" || scheme == "data") return true;
  // Only a link the user clicked leaves for the browser or the mail client: a page cannot open one in a loop.
  if (opensOutsideTheApp(url) && userGesture) {
    platform::spawn(scope_, openSummaryLink(scope_.token(), url));
  }
  return false;
}

platform::Future<void> SummaryHtmlBody::openSummaryLink(platform::CancellationToken owner, std::string url) {
  const std::string shown = linkUrlForLog(url);
  platform::Future<bool> opening = [](InteractiveHtmlLinkOpener open, std::string url) -> platform::Future<bool> {
    platform::Future<bool> asked = open(std::move(url));
    co_return co_await asked;
  }(openLink_, std::move(url));
  const std::exception_ptr error = co_await platform::failureOf(opening);
  const std::string failure = error ? describeException(error).text : opening.get() ? "" : "nothing could open it";
  if (!failure.empty() && !owner.isCancelled()) {
    logWarning("Failed to open summary link " + shown + ": " + failure);
  }
}

}  // namespace tessarel
