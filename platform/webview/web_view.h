#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

typedef struct _GdkRGBA GdkRGBA;
typedef struct _GtkWidget GtkWidget;
typedef struct _JSCContext JSCContext;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _WebKitWebView WebKitWebView;

namespace tessarel::platform {

// The one answer a page gets to one bridge call: a JSON value, or undefined. Dropping a reply unanswered answers
// undefined, so that no call of the page is ever left waiting. Move-only; main loop only.
class WebBridgeReply {
 public:
  WebBridgeReply(WebKitScriptMessageReply* reply, JSCContext* context);
  WebBridgeReply(WebBridgeReply&& other) noexcept;
  WebBridgeReply& operator=(WebBridgeReply&& other) noexcept;
  WebBridgeReply(const WebBridgeReply&) = delete;
  WebBridgeReply& operator=(const WebBridgeReply&) = delete;
  ~WebBridgeReply();

  // `json` is the text of one JSON value ("{\"ok\":true}"). Later answers do nothing.
  void answer(std::string_view json);
  void answerUndefined();
  [[nodiscard]] bool answered() const { return reply_ == nullptr; }

 private:
  void release();

  WebKitScriptMessageReply* reply_ = nullptr;
  JSCContext* context_ = nullptr;
};

// One call of a named bridge handler by the page.
struct WebBridgeCall {
  // The page's argument as JSON text; "null" when it gave none or one that JSON cannot hold.
  std::string argumentJson;
  // The web view's URI when the call arrived: the top frame's page, the only one that can reach the bridge.
  std::string pageUri;
};

using WebBridgeHandler = std::function<void(WebBridgeCall call, WebBridgeReply reply)>;

// A failed load of the top frame.
struct WebLoadError {
  std::string url;
  // WebKit's description of the failure ("Could not connect: Connection refused").
  std::string description;
  // A short name of the failure's kind ("connectionRefused", "cancelled", "network.failed", ...).
  std::string errorType;
};

struct WebViewCallbacks {
  std::function<void()> onLoadStarted;
  std::function<void()> onLoadFinished;
  std::function<void(const WebLoadError& error)> onLoadFailed;
  // Every navigation of every frame, the target URL and whether a user gesture led to it; true lets it proceed.
  // None lets every navigation proceed.
  std::function<bool(const std::string& url, bool userGesture)> allowNavigation;
  // The web process went away (crashed, ran out of memory, was stopped); the page is gone until the next load.
  std::function<void(const std::string& description)> onProcessTerminated;
  // What the page reported of a console message or an uncaught error: its level ("error", ...) and length. The page
  // posts these itself through the bridge handler "tessarelConsoleMessage" ({"level", "messageLength"}), as WebKit
  // gives an embedder no console signal; the text never leaves the page.
  std::function<void(const std::string& level, std::size_t messageLength)> onConsoleMessage;
};

struct WebViewOptions {
  // The pages whose top frame gets the bridge, as WebKit user-content patterns ("http://127.0.0.1/html-host.html*":
  // scheme, host and path, "*" for any rest; WebKit's patterns cannot name a port, so a handler checks the full
  // page URI it is given). Without any, no page reaches the bridge.
  std::vector<std::string> bridgePages;
  // The documents of loadHtml (the page "about:blank") get the bridge as well.
  bool bridgeInMemoryDocuments = false;
  // Lets what lies under the view show through where the page draws no background.
  bool transparent = false;
};

// An embedded WebKitGTK web view for the application's own pages: JavaScript on; file access, developer extras,
// DNS prefetching, the back-forward cache, zoom, new windows, downloads and permission requests off; website data
// kept in memory only (one ephemeral web context for the process, its web processes sandboxed). The page reaches
// the host only through named bridge handlers: they live in an isolated script world whose relay script WebKit
// injects into the top frame of `bridgePages` alone, and the relay passes on only messages that the top window
// posted to itself ({"tessarelBridge": "call", "id", "name", "argument"}, answered by a "reply" message with the
// same id and the handler's "value"); frames and the page's own world never see the handlers.
//
// widget() is a GtkWidget that the owner puts into its widget tree (gtkmm: Glib::wrap and add). Callbacks run on the
// main loop, never after the view is destroyed; destroying the view destroys the widget, stops its page and fails
// the pending callFunction futures with CancelledError.
class WebView {
 public:
  explicit WebView(WebViewOptions options, WebViewCallbacks callbacks = {});
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  [[nodiscard]] GtkWidget* widget() const;
  [[nodiscard]] WebKitWebView* webKitView() const { return view_; }

  void loadUri(const std::string& uri);
  // Loads an HTML document held in memory (UTF-8, text/html) without a base URI: the page is "about:blank", so it
  // has no origin to reach and nothing relative resolves.
  void loadHtml(const std::string& html);
  // What the view paints where the page draws no background. A clear colour shows what lies under the view only in
  // a window with an alpha channel, which the application's windows do not have.
  void setBackgroundColor(const GdkRGBA& color);
  // The top frame's URI now; empty before the first load.
  [[nodiscard]] std::string uri() const;

  // Registers `handler` as the bridge handler `name`, replacing an earlier one of that name; false when WebKit
  // refused the name.
  bool addHandler(const std::string& name, WebBridgeHandler handler);
  // Calls of `name` made after this reach nothing (the page gets undefined). Unknown names are ignored.
  void removeHandler(const std::string& name);

  // Runs `body` as the body of an async function in the page's own world, with `arguments` as its string-valued
  // parameters (never spliced into the code), and completes with the JSON text of what it returned or resolved to
  // ("null" for undefined). Fails with GlibError when the script threw or the page went, with CancelledError when
  // `cancellation` or the view's destruction stopped it.
  [[nodiscard]] Future<std::string> callFunction(std::string body,
                                                 std::vector<std::pair<std::string, std::string>> arguments,
                                                 CancellationToken cancellation = {});

  // Ends the web process of the page, as a crash would (for tests and diagnostics).
  void terminateWebProcess();

  // The world of the bridge's relay script and handlers.
  static constexpr const char* kBridgeWorld = "tessarel-bridge";
  // The handler through which pages report console messages.
  static constexpr const char* kConsoleHandler = "tessarelConsoleMessage";

 private:
  struct HandlerSlot;
  struct Signals;

  void onConsoleCall(WebBridgeCall call, WebBridgeReply reply);

  WebViewCallbacks callbacks_;
  WebKitWebView* view_ = nullptr;
  std::map<std::string, std::unique_ptr<HandlerSlot>> handlers_;
  CancellationScope scope_;
};

}  // namespace tessarel::platform
