/*
 * Loads the renderer page into a web view, sends payloads to it and passes its edits on to the
 * owner. Payloads go to the controller, which calls back into push(); the page's ready call is
 * what marks the controller ready. Each bridge handler carries a stamp of the web view,
 * controller, attach generation and load generation it was registered under, and a call whose
 * stamp no longer matches is ignored. Code that changes the controller or starts a load must
 * therefore register the handlers again. The visible state follows from loading_ and loadError_,
 * and showState() has to run after either changes.
 */
#include "app/widgets/report_renderer/report_renderer_view.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/services/report_renderer/report_renderer_navigation.h"
#include "platform/async/owned_work.h"
#include "platform/webview/web_view.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
namespace {

// The answer for a call that was accepted; the paths that turn a call down return without using
// the reply.
constexpr const char* kOk = R"({"ok":true})";
// The page function runs in the page's own world with the payload's JSON text as its argument: the text is never
// spliced into code.
constexpr const char* kPushScript =
    "window.__tessarelPushReportPayload(JSON.parse(payloadJson), brandLogo === '' ? null : brandLogo);";

// The web view's bridge reaches the top frame of the renderer page on any port; the handlers check the port.
std::string bridgePageOf(const std::string& rendererUri) {
  GUri* uri = g_uri_parse(rendererUri.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) return {};
  // The host of a parsed URI may be null, and building a string from null is undefined, hence the
  // fallback to "".
  std::string pattern = std::string(g_uri_get_scheme(uri)) + "://" + (g_uri_get_host(uri) ? g_uri_get_host(uri) : "") +
                        g_uri_get_path(uri) + "*";
  g_uri_unref(uri);
  return pattern;
}

// Compact JSON on one line. Bytes that are not valid UTF-8 are replaced instead of making dump()
// throw, so one bad character in a document does not stop the push.
std::string jsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The error view over the page: the error icon, the title, the failure's description and "Try again".
Gtk::Widget* makeLoadErrorView(Gtk::Label*& description, std::function<void()> onRetry) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface});
  surface->set_name("report_renderer_error_view");
  surface->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->property_margin() = 24;
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_vexpand(true);
  column->pack_start(*makeSymbolicIcon("dialog-error-symbolic", 48, theme.colorScheme.error), Gtk::PACK_SHRINK);
  auto* title = Gtk::make_managed<Gtk::Label>("Could not load report preview");
  title->set_name("report_renderer_error_title");
  title->get_style_context()->add_class("title-medium");
  column->pack_start(*title, Gtk::PACK_SHRINK);
  // Handed out through the reference parameter so that showState() can fill in the text later; the
  // label is managed and lives as long as the view around it.
  description = Gtk::make_managed<Gtk::Label>();
  description->set_name("report_renderer_error_text");
  description->set_line_wrap(true);
  description->set_justify(Gtk::JUSTIFY_CENTER);
  description->set_max_width_chars(60);
  column->pack_start(*description, Gtk::PACK_SHRINK);
  auto* retry = Gtk::make_managed<Gtk::Button>("Try again");
  retry->set_name("report_renderer_try_again");
  retry->get_style_context()->add_class("suggested-action");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->signal_clicked().connect(std::move(onRetry));
  column->pack_start(*retry, Gtk::PACK_SHRINK);
  surface->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  // The order matters: show_all() does nothing on a widget that already has no_show_all set. The
  // children become visible here, and afterwards a show_all() from a parent passes the surface by,
  // leaving its visibility to showState().
  surface->show_all();
  surface->set_no_show_all(true);
  return surface;
}

}  // namespace

ReportRendererView::ReportRendererView(ReportRendererInputs inputs) : inputs_(std::move(inputs)) {
  set_name("report_renderer_view");
  activePayload_ = inputs_.payload;
  // Has to come before registerHandlers(), which does nothing without an attach generation.
  bindController();
  // Waits in the controller: it is not ready until the page says so.
  if (inputs_.payload) controller_->pushPayload(inputs_.payload);

  webView_ = std::make_unique<platform::WebView>(
      platform::WebViewOptions{.bridgePages = {bridgePageOf(inputs_.rendererUri)}},
      platform::WebViewCallbacks{
          .onLoadStarted = [this] { onLoadStarted(); },
          .onLoadFinished = nullptr,
          .onLoadFailed = [this](const platform::WebLoadError& error) { onLoadFailed(error); },
          .allowNavigation = [this](const std::string& url, bool) { return allowNavigation(url); },
          .onProcessTerminated =
              [this](const std::string& description) {
                onLoadFailed(platform::WebLoadError{webView_->uri(), description, "webProcessTerminated"});
              },
          .onConsoleMessage =
              [](const std::string& level, std::size_t length) {
                // Only the length of the message is logged, so page or document text does not end
                // up in the log.
                if (level == "error")
                  logWarning("Report renderer console error", {{"messageLength", std::to_string(length)}});
              },
      });
  webWidget_ = Glib::wrap(webView_->widget());
  webWidget_->set_hexpand(true);
  webWidget_->set_vexpand(true);
  add(*webWidget_);
  webWidget_->show();
  progress_ = makeCentredProgress("report_renderer_loading");
  progress_->set_no_show_all(true);
  add_overlay(*progress_);
  errorView_ = makeLoadErrorView(errorText_, [this] { reload(); });
  add_overlay(*errorView_);
  registerHandlers();
  showState();
  // The handlers above were stamped with generation 0, and this makes it 1. When the load start is
  // reported, onLoadStarted() raises it to 2 and registers handlers stamped 2, which are the ones
  // whose calls count.
  loadGeneration_ += 1;
  webView_->loadUri(inputs_.rendererUri);
}

ReportRendererView::~ReportRendererView() {
  // Cancelled first, so that isCurrent() and reload() already refuse while the rest is taken down.
  // Handlers and the controller callback capture a raw `this` and are removed before the web view
  // goes.
  scope_.cancel();
  removeHandlers();
  unbindController();
  // The web view takes itself out of the overlay as it goes: gtkmm's remove would keep a reference to the wrapped
  // page for a later add, and the page with all it holds would outlive the view.
  webView_.reset();
}

// Without a controller from the owner the view makes one, and ownsController_ remembers that it
// must also be disposed. The generation returned by attach() identifies this attachment in
// detach(), markReady() and the handler stamps.
void ReportRendererView::bindController() {
  ownsController_ = !inputs_.controller;
  controller_ = ownsController_ ? std::make_shared<ReportRendererController>() : inputs_.controller;
  attachGeneration_ =
      controller_->attach([this](const std::shared_ptr<const HtmlRenderPayload>& payload) { push(payload); });
}

void ReportRendererView::unbindController() {
  if (!controller_) return;
  if (attachGeneration_) controller_->detach(*attachGeneration_);
  // An owner's controller is only detached, since the owner may go on using it with another view.
  if (ownsController_) controller_->dispose();
  // With no generation, isCurrent() fails and registerHandlers() does nothing until
  // bindController() has run again.
  attachGeneration_.reset();
}

void ReportRendererView::registerHandlers() {
  if (!webView_ || !attachGeneration_) return;
  // Captured by value, so the stamp keeps the state at registration while the members move on.
  const HandlerStamp stamp{webView_.get(), controller_.get(), *attachGeneration_, loadGeneration_};
  webView_->addHandler(kHostReadyHandler, [this, stamp](platform::WebBridgeCall call, platform::WebBridgeReply reply) {
    onHostReady(stamp, std::move(call), std::move(reply));
  });
  webView_->addHandler(kAnchoredEditHandler,
                       [this, stamp](platform::WebBridgeCall call, platform::WebBridgeReply reply) {
                         onAnchoredEdit(stamp, std::move(call), std::move(reply));
                       });
}

void ReportRendererView::removeHandlers() {
  if (!webView_) return;
  webView_->removeHandler(kHostReadyHandler);
  webView_->removeHandler(kAnchoredEditHandler);
}

bool ReportRendererView::isCurrent(const HandlerStamp& stamp) const {
  // The pointers are compared and never followed, so a stamp may outlast the objects it names.
  return !scope_.isCancelled() && stamp.webView == webView_.get() && stamp.controller == controller_.get() &&
         attachGeneration_ && stamp.attachGeneration == *attachGeneration_ && stamp.loadGeneration == loadGeneration_;
}

bool ReportRendererView::isTrusted(const platform::WebBridgeCall& call) const {
  // Only the top frame of a page at the renderer's path reaches the bridge at all; this pins the port and load.
  return isReportRendererPage(call.pageUri, inputs_.rendererUri) &&
         isReportRendererPage(webView_->uri(), inputs_.rendererUri);
}

void ReportRendererView::onHostReady(const HandlerStamp& stamp, platform::WebBridgeCall call,
                                     platform::WebBridgeReply reply) {
  if (!isCurrent(stamp) || !isTrusted(call)) return;
  // markReady() can run code outside this view, so the token is copied beforehand and members are
  // touched afterwards only if the view still exists. The reply is a parameter held by value and
  // can be answered either way.
  const platform::CancellationToken gone = scope_.token();
  controller_->markReady(stamp.attachGeneration);
  if (!gone.isCancelled()) {
    loading_ = false;
    showState();
  }
  reply.answer(kOk);
}

void ReportRendererView::onAnchoredEdit(const HandlerStamp& stamp, platform::WebBridgeCall call,
                                        platform::WebBridgeReply reply) {
  if (!isCurrent(stamp) || !isTrusted(call)) return;
  if (!activePayload_) {
    logWarning("Report renderer rejected anchored edit without an active payload");
    return;
  }
  // Parsed against the payload last pushed, so push() has to record it before the page can send
  // edits of it.
  const std::shared_ptr<const AuthoredDocumentAnchoredEdit> edit =
      parseAuthoredDocumentAnchoredEdit(std::string_view(call.argumentJson), *activePayload_);
  // Copies: a callback may rebuild or destroy this view.
  const AnchoredEditCallback onEdit = inputs_.onEdit;
  const SummaryEditCallback onSummaryEdit = inputs_.onSummaryEdit;
  if (edit && onEdit) onEdit(edit);
  // A summary edit goes to onEdit as well, but only onSummaryEdit counts as its delivery: with
  // onEdit alone the page gets no answer and the warning is logged. A null edit fails this cast
  // and the branch below, and ends at the same warning.
  if (const auto* summary = dynamic_cast<const AssessmentSummaryAnchoredEdit*>(edit.get())) {
    if (onSummaryEdit) {
      onSummaryEdit(*summary);
      reply.answer(kOk);
      return;
    }
  } else if (edit && onEdit) {
    // A report or template edit that reached its callback is delivered.
    reply.answer(kOk);
    return;
  }
  logWarning("Report renderer rejected malformed or unhandled native anchored edit");
}

void ReportRendererView::push(const std::shared_ptr<const HtmlRenderPayload>& payload) {
  if (!webView_ || !payload) return;
  activePayload_ = payload;
  // The payload and logo travel as named arguments of the script; an empty logo becomes null
  // inside it.
  platform::Future<std::string> pushing = webView_->callFunction(
      kPushScript, {{"payloadJson", jsonText(payload->json())}, {"brandLogo", payload->brandLogoSource()}},
      scope_.token());
  // Captures only the token and not `this`, so it may run after the view is destroyed. A cancelled
  // push is not logged as an error.
  pushing.onComplete([gone = scope_.token()](const platform::Future<std::string>& done) {
    const std::exception_ptr error = done.error();
    if (!error || gone.isCancelled() || platform::isCancellation(error)) return;
    logError("Report renderer failed to push HTML payload: " + describeException(error).text);
  });
}

void ReportRendererView::onLoadStarted() {
  // Raised before the handlers are registered, so that their new stamp holds the new number and
  // calls from the previous page no longer match.
  loadGeneration_ += 1;
  removeHandlers();
  registerHandlers();
  loading_ = true;
  loadError_.reset();
  showState();
}

void ReportRendererView::onLoadFailed(const platform::WebLoadError& error) {
  // A load that a newer one replaced is no failure of the page.
  if (error.errorType == "cancelled") return;
  // Calls still on their way from the page that failed no longer match after this, so a late ready
  // call cannot change the state behind the error view.
  loadGeneration_ += 1;
  logError("Report renderer failed to load: " + error.description,
           {{"url", redactReportRendererUrl(error.url)}, {"errorType", error.errorType}});
  loading_ = false;
  loadError_ = error.description;
  showState();
}

bool ReportRendererView::allowNavigation(const std::string& url) const {
  // An empty URL is refused without a log line; other refusals are logged with the URL redacted.
  if (url.empty()) return false;
  if (isAllowedNativeReportRendererNavigation(url, inputs_.rendererUri)) return true;
  logWarning("Report renderer blocked navigation to " + redactReportRendererUrl(url));
  return false;
}

void ReportRendererView::update(ReportRendererInputs inputs) {
  // The comparisons are made before inputs_ is overwritten. They compare pointers, so a new
  // payload object with equal content is pushed again.
  const bool otherController = inputs.controller != inputs_.controller;
  const bool otherPayload = inputs.payload != inputs_.payload;
  const bool otherUri = inputs.rendererUri != inputs_.rendererUri;
  inputs_ = std::move(inputs);
  if (otherController) {
    // Works on controller_, which still holds the old controller although inputs_ already names
    // the new one.
    unbindController();
    removeHandlers();
    bindController();
    registerHandlers();
  }
  // A null payload pushes nothing, and the last one stays active.
  if (otherPayload && inputs_.payload) {
    activePayload_ = inputs_.payload;
    controller_->pushPayload(inputs_.payload);
  }
  if (otherUri) reload();
}

void ReportRendererView::reload() {
  if (!webView_ || scope_.isCancelled()) return;
  // Raised at once instead of waiting for the load start, so the old page's calls are turned away
  // in between.
  loadGeneration_ += 1;
  loading_ = true;
  loadError_.reset();
  showState();
  webView_->loadUri(inputs_.rendererUri);
}

void ReportRendererView::showState() {
  // The progress and error views are never visible together: whatever sets loading_ also resets
  // loadError_, and a failure clears loading_.
  progress_->set_visible(loading_);
  if (loadError_) errorText_->set_text(*loadError_);
  errorView_->set_visible(loadError_.has_value());
}

}  // namespace tessarel
