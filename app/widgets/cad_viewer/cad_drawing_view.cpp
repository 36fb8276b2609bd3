/*
 * Shows a CAD drawing through a web page inside a stack, with a progress view until the page's
 * address is known and a message if it cannot be had. waitForPage passes the address to showPage,
 * which creates the web view; each finished load calls openDrawing, which sends the config into
 * the page. Later inputs arrive through update, while sheet changes made in the page come back
 * through onSheetReport. pageLoaded_, drawingKey_ and currentSheet_ record what the page has been
 * told or has reported, and decide what update sends.
 */
#include "app/widgets/cad_viewer/cad_drawing_view.h"

#include <glib.h>

#include <exception>
#include <utility>

#include "app/widgets/cad_viewer/cad_asset_server.h"
#include "app/widgets/cad_viewer/cad_viewer_config.h"
#include "platform/async/owned_work.h"
#include "platform/webview/web_view.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/centred_state_views.h"

namespace tessarel {
namespace {

// Parameters reach the page as strings, so each script converts its own: JSON.parse for the
// config, Number for the sheet.
constexpr const char* kOpenScript = "window.cadViewer.open(JSON.parse(config));";
constexpr const char* kSetSheetScript = "window.cadViewer.setSheet(Number(sheet));";

// The bridge reaches the top frame of the page's path on any port; the handler checks the origin.
std::string bridgePatternOf(const std::string& pageUrl) {
  GUri* uri = g_uri_parse(pageUrl.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) return {};
  std::string pattern = std::string(g_uri_get_scheme(uri)) + "://" + (g_uri_get_host(uri) ? g_uri_get_host(uri) : "") +
                        g_uri_get_path(uri) + "*";
  g_uri_unref(uri);
  return pattern;
}

}  // namespace

CadDrawingView::CadDrawingView(CadDrawingViewInputs inputs) : inputs_(std::move(inputs)) {
  set_name("cad_drawing_view");
  add(*makeCentredProgress("cad_drawing_view_loading"), "loading");
  add(*makeCentredText("cad_drawing_view_message", "The interactive viewer could not start on this device."),
      "message");
  set_visible_child("loading");
  show();
  platform::Future<std::string> resolving = inputs_.pageUrl ? inputs_.pageUrl() : resolveCadPageUrl();
  platform::spawn(scope_, waitForPage(this, std::move(resolving)));
}

CadDrawingView::~CadDrawingView() {
  scope_.cancel();
  // Removed while the view is still whole, so that no late sheet report runs against a
  // half-destroyed one.
  if (webView_) webView_->removeHandler(cad_viewer::kEventHandler);
  // The page takes itself out of this view as it goes; gtkmm's remove would keep the wrapped page alive.
  webView_.reset();
}

platform::Future<void> CadDrawingView::waitForPage(CadDrawingView* self, platform::Future<std::string> pageUrl) {
  // Taken before the await, because self may be gone afterwards and only this copy can tell.
  const platform::CancellationToken gone = self->scope_.token();
  const std::exception_ptr failure = co_await platform::failureOf(pageUrl, platform::Cancellation::returned);
  if (gone.isCancelled()) co_return;
  // A failed address shows the view's own message and does not call the host's onError, unlike the
  // later failures, which go through fail.
  if (failure) {
    logError("CadDrawingView: " + describeException(failure).text);
    self->set_visible_child("message");
    co_return;
  }
  self->showPage(pageUrl.get());
}

void CadDrawingView::showPage(std::string pageUrl) {
  // Stored first, since the bridge pattern and the navigation check below read it.
  pageUrl_ = std::move(pageUrl);
  webView_ = std::make_unique<platform::WebView>(
      platform::WebViewOptions{.bridgePages = {bridgePatternOf(pageUrl_)}},
      platform::WebViewCallbacks{
          .onLoadStarted = [this] { pageLoaded_ = false; },
          .onLoadFinished =
              [this] {
                pageLoaded_ = true;
                openDrawing();
              },
          .onLoadFailed = [this](const platform::WebLoadError& error) { onLoadFailed(error); },
          .allowNavigation = [this](const std::string& url,
                                    bool) { return cad_viewer::allowsNavigation(url, pageUrl_); },
          .onProcessTerminated =
              [this](const std::string& description) {
                onLoadFailed(platform::WebLoadError{pageUrl_, description, "webProcessTerminated"});
              },
          // The page relays only a console message's length: its text may hold the drawing's address.
          .onConsoleMessage =
              [](const std::string& level, std::size_t length) {
                if (level == "error") {
                  logWarning("CadDrawingView: console error", {{"messageLength", std::to_string(length)}});
                }
              },
      });
  webView_->addHandler(cad_viewer::kEventHandler,
                       [this](platform::WebBridgeCall call, platform::WebBridgeReply) { onSheetReport(call); });
  pageWidget_ = Glib::wrap(webView_->widget());
  pageWidget_->set_name("cad_drawing_view_page");
  pageWidget_->set_hexpand(true);
  pageWidget_->set_vexpand(true);
  add(*pageWidget_, "page");
  pageWidget_->show();
  set_visible_child("page");
  // Loading starts last, when the callbacks, the bridge handler and the widget are all in place.
  webView_->loadUri(pageUrl_);
}

void CadDrawingView::onLoadFailed(const platform::WebLoadError& error) {
  // A load that a newer one replaced is no failure of the page.
  if (error.errorType == "cancelled") return;
  // Until another load finishes, update now only stores its inputs.
  pageLoaded_ = false;
  logError("CadDrawingView: page failed to load: " + error.description);
  fail("The interactive viewer could not load.");
}

void CadDrawingView::onSheetReport(const platform::WebBridgeCall& call) {
  if (scope_.isCancelled() || !cad_viewer::allowsNavigation(call.pageUri, pageUrl_)) return;
  const std::optional<std::int64_t> sheet = cad_viewer::reportedSheet(call.argumentJson);
  // A repeated sheet stops here, so when update sets sheet 3 and the page reports 3 back, the host
  // is not called.
  if (!sheet || sheet == currentSheet_) return;
  // Recorded before the host is told: if it answers with update for the same sheet, nothing is
  // sent back to the page.
  currentSheet_ = sheet;
  // A copy: the host may rebuild or destroy this view from its callback.
  const auto onSheetChanged = inputs_.onSheetChanged;
  if (onSheetChanged) onSheetChanged(*sheet);
}

void CadDrawingView::update(CadDrawingViewInputs inputs) {
  // The page address source given at construction stays; one in later inputs is ignored.
  inputs.pageUrl = inputs_.pageUrl;
  inputs_ = std::move(inputs);
  // Nothing is lost by returning here, as openDrawing sends the stored inputs when the load
  // finishes.
  if (!pageLoaded_) return;
  if (cad_viewer::drawingKey(inputs_.config) != drawingKey_) {
    openDrawing();
    return;
  }
  // Just after openDrawing currentSheet_ is empty and equals no sheet, so the wanted sheet is sent
  // even if the page has reported none.
  if (inputs_.sheet == currentSheet_) return;
  currentSheet_ = inputs_.sheet;
  evaluate(kSetSheetScript, "sheet", std::to_string(inputs_.sheet));
}

void CadDrawingView::openDrawing() {
  drawingKey_ = cad_viewer::drawingKey(inputs_.config);
  // Emptied so that the new drawing's first report gets through, even with the number the old
  // drawing ended on.
  currentSheet_.reset();
  // Invalid UTF-8 in the config is replaced instead of making dump throw.
  evaluate(kOpenScript, "config", inputs_.config.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void CadDrawingView::evaluate(std::string body, std::string name, std::string value) {
  if (!webView_) return;
  // The value goes in as a string parameter, never spliced into the script.
  platform::Future<std::string> running =
      webView_->callFunction(std::move(body), {{std::move(name), std::move(value)}}, scope_.token());
  // The lambda holds its own token and checks it before using this, since the call may complete
  // after the view has gone.
  running.onComplete([this, gone = scope_.token()](const platform::Future<std::string>& done) {
    const std::exception_ptr error = done.error();
    if (!error || gone.isCancelled() || platform::isCancellation(error)) return;
    logError("CadDrawingView: failed to drive the viewer: " + describeException(error).text);
    fail("The drawing could not be opened.");
  });
}

void CadDrawingView::fail(const std::string& message) {
  // Copied for the same reason as onSheetChanged: the host may replace the inputs or destroy the
  // view while the callback runs. Callers do nothing with the view after fail returns.
  const auto onError = inputs_.onError;
  if (onError) onError(message);
}

}  // namespace tessarel
