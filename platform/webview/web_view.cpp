/*
 * Drives one WebKitGTK view: page calls come in through a relay script and named handlers, and
 * host calls go out as asynchronous JavaScript. A page message passes from the relay to
 * Signals::scriptMessage, which wraps WebKit's reply in a WebBridgeReply and runs the handler kept
 * in that name's HandlerSlot. Load, policy and termination signals become calls of the owner's
 * callbacks. callFunction hands WebKit a heap-allocated record that the finish callback frees, so
 * a call can end after its view has gone. The constructor needs the view before it can add
 * handlers, and the destructor cancels and disconnects before it destroys the widget.
 */
#include "platform/webview/web_view.h"

#include <webkit2/webkit2.h>

#include <cstdlib>

#include "platform/async/main_loop.h"
#include "platform/http/transport_error.h"
#include "platform/json/format_error.h"
#include "platform/json/json_reader.h"
#include "platform/webview/web_kit_library.h"

namespace tessarel::platform {
namespace {

// The relay of the isolated world: passes a bridge call that the top window posted to itself to the handler of that
// name, and posts the answer back. Anything from another window (a frame) or of another shape is ignored.
constexpr const char* kRelayScript = R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  window.addEventListener("message", (event) => {
    if (event.source !== window || event.origin !== window.location.origin) return;
    const data = event.data;
    if (!data || typeof data !== "object" || data.tessarelBridge !== "call") return;
    const id = data.id;
    const name = data.name;
    if (typeof id !== "number" || typeof name !== "string") return;
    // An in-memory document has an opaque origin ("null"), which postMessage takes for no origin at all.
    const target = window.location.origin === "null" ? "*" : window.location.origin;
    const answer = (value) => window.postMessage({ tessarelBridge: "reply", id, value }, target);
    const handler = handlers ? handlers[name] : undefined;
    if (!handler || typeof handler.postMessage !== "function") {
      answer(undefined);
      return;
    }
    let sent;
    try {
      sent = handler.postMessage(data.argument === undefined ? null : data.argument);
    } catch (error) {
      answer(undefined);
      return;
    }
    Promise.resolve(sent).then(answer, () => answer(undefined));
  });
})();)JS";

// Built on the first call and kept until the process ends: nothing here drops the reference, so
// views can come and go in any order without ending the context.
WebKitWebContext* sharedWebContext() {
  // One context for every view of the process: in-memory website data only, and web processes in the sandbox
  // (WebKit itself honours WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS, which only the web-view tests set).
  static WebKitWebContext* context = [] {
    WebKitWebContext* made = webkit_web_context_new_ephemeral();
    // Set while the context is new, since WebKit requires the sandbox choice before the context's
    // first web process exists.
    webkit_web_context_set_sandbox_enabled(made, TRUE);
    webkit_web_context_set_cache_model(made, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Connected on the context, not on a view, so one handler covers the downloads of all views
    // that share it. It needs no data pointer and therefore never has to be disconnected.
    g_signal_connect(made, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                       webkit_download_cancel(download);
                     }),
                     nullptr);
    return made;
  }();
  return context;
}

// Undefined has no JSON form, so it becomes "null", as does a value that yields no text. An object
// {a: 1} gives {"a":1} on one line, as the indent is 0. The caller keeps its reference to the
// value; only the text from WebKit is freed here.
std::string jsonOf(JSCValue* value) {
  if (value == nullptr || jsc_value_is_undefined(value)) return "null";
  char* text = jsc_value_to_json(value, 0);
  if (text == nullptr) return "null";
  std::string json(text);
  g_free(text);
  return json;
}

// The domain is tested before the code because GLib error codes are unique only within their
// domain: the same number means different things in two of them. Failed host lookups can arrive in
// two domains, and both give "hostLookup".
std::string errorTypeOf(const GError* error) {
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    switch (error->code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED:
        return "cancelled";
      case WEBKIT_NETWORK_ERROR_TRANSPORT:
        return "transport";
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
        return "unknownProtocol";
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
        return "fileDoesNotExist";
      default:
        return "network.failed";
    }
  }
  if (error->domain == WEBKIT_POLICY_ERROR) return "policy";
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
        return "connectionRefused";
      case G_IO_ERROR_TIMED_OUT:
        return "timeout";
      case G_IO_ERROR_HOST_NOT_FOUND:
        return "hostLookup";
      case G_IO_ERROR_CANCELLED:
        return "cancelled";
      default:
        return "io";
    }
  }
  if (error->domain == G_RESOLVER_ERROR) return "hostLookup";
  if (error->domain == G_TLS_ERROR) return "tls";
  // A domain without a name of its own above still gives a distinct text: code 4 in the domain
  // "g-file-error-quark" becomes "g-file-error-quark.4".
  return std::string(g_quark_to_string(error->domain)) + "." + std::to_string(error->code);
}

std::string terminationText(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "The page's web process crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "The page's web process ran out of memory";
    default:
      return "The page's web process was stopped";
  }
}

}  // namespace

// Takes its own reference to both objects, so a handler may keep the reply and answer long after
// the signal has returned. The context is held as well because the answer's value has to be
// created in it.
WebBridgeReply::WebBridgeReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

// The source is left with null pointers, which is the answered state, so its destructor sends
// nothing and the call is still answered only once.
WebBridgeReply::WebBridgeReply(WebBridgeReply&& other) noexcept
    : reply_(std::exchange(other.reply_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}

WebBridgeReply& WebBridgeReply::operator=(WebBridgeReply&& other) noexcept {
  if (this != &other) {
    // The call held until now is about to be overwritten, so it is answered first; otherwise its
    // page would wait and both references would leak. The self test keeps a reply moved onto
    // itself from being used up.
    answerUndefined();
    reply_ = std::exchange(other.reply_, nullptr);
    context_ = std::exchange(other.context_, nullptr);
  }
  return *this;
}

WebBridgeReply::~WebBridgeReply() { answerUndefined(); }

void WebBridgeReply::answer(std::string_view json) {
  if (reply_ == nullptr) return;
  // A string_view need not end in a null character, and the C function below reads up to one,
  // hence the copy.
  const std::string text(json);
  JSCValue* value = jsc_value_new_from_json(context_, text.c_str());
  // When the text gives no value, the page gets undefined, so its promise settles in this case
  // too.
  if (value == nullptr) value = jsc_value_new_undefined(context_);
  webkit_script_message_reply_return_value(reply_, value);
  g_object_unref(value);
  release();
}

void WebBridgeReply::answerUndefined() {
  if (reply_ == nullptr) return;
  JSCValue* value = jsc_value_new_undefined(context_);
  webkit_script_message_reply_return_value(reply_, value);
  g_object_unref(value);
  release();
}

// Callers must hold a live reply, as both pointers are used without a test. Setting them to null
// afterwards is what makes later answers and the destructor do nothing.
void WebBridgeReply::release() {
  webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
  reply_ = nullptr;
  context_ = nullptr;
}

// The data pointer of one script-message connection, so its address must not change while
// connected; the map therefore holds it through a unique_ptr. A slot stays in the map after its
// handler is removed, with `registered` false, and a later addHandler of that name reuses it and
// its connection.
struct WebView::HandlerSlot {
  WebView* owner = nullptr;
  std::string name;
  WebBridgeHandler handler;
  gulong connection = 0;
  bool registered = false;
};

// The signal handlers of one view, with the view as their data; all are disconnected before the view goes.
struct WebView::Signals {
  static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    const LoopCallbackScope loop;
    auto* self = static_cast<WebView*>(data);
    // Only the first and last stages are passed on; redirects and commits are not. WebKit also
    // emits the finished stage after a failed load, so onLoadFinished does not by itself mean
    // success.
    if (event == WEBKIT_LOAD_STARTED && self->callbacks_.onLoadStarted) self->callbacks_.onLoadStarted();
    if (event == WEBKIT_LOAD_FINISHED && self->callbacks_.onLoadFinished) self->callbacks_.onLoadFinished();
  }

  static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    const LoopCallbackScope loop;
    auto* self = static_cast<WebView*>(data);
    if (self->callbacks_.onLoadFailed) {
      self->callbacks_.onLoadFailed(WebLoadError{uri != nullptr ? uri : "", error->message, errorTypeOf(error)});
    }
    // The view's own error page never shows: the owner draws the failure.
    return TRUE;
  }

  static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    const LoopCallbackScope loop;
    auto* self = static_cast<WebView*>(data);
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // A link or script that wants a window of its own gets none, and TRUE tells WebKit that
        // the decision is already made here.
        webkit_policy_decision_ignore(decision);
        return TRUE;
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* target = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
        // A missing or empty target is refused without asking the owner. Otherwise the owner's
        // answer decides, and without a callback the navigation proceeds.
        bool allowed = target != nullptr && *target != '\0';
        if (allowed && self->callbacks_.allowNavigation) {
          allowed = self->callbacks_.allowNavigation(target, webkit_navigation_action_is_user_gesture(action));
        }
        if (allowed) {
          webkit_policy_decision_use(decision);
        } else {
          webkit_policy_decision_ignore(decision);
        }
        return TRUE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        // What the view cannot show would become a download: refuse it.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
        // A type the view can show is left to WebKit's default handling, which goes on with the
        // load.
        return FALSE;
      }
      default:
        return FALSE;
    }
  }

  // Null means that no view is supplied for the new window, so a window.open that gets this far
  // opens nothing.
  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static gboolean permissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
  }

  static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    const LoopCallbackScope loop;
    auto* self = static_cast<WebView*>(data);
    if (self->callbacks_.onProcessTerminated) self->callbacks_.onProcessTerminated(terminationText(reason));
  }

  static void zoomChanged(WebKitWebView* view, GParamSpec*, gpointer) {
    // Setting the level emits this notification again, and the test ends that loop: a change to
    // 1.5 is set back to 1.0, and the nested call finds 1.0 and stops. The exact comparison works
    // because 1.0 is stored exactly.
    if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
  }

  // Control and the wheel, and touchpad pinches, zoom nowhere.
  static gboolean zoomGesture(GtkWidget*, GdkEvent* event, gpointer) {
    // GTK emits "event" before the signal for the specific event type, so TRUE here keeps the
    // gesture from the view's own scroll and pinch handling. Plain scrolling falls through to
    // FALSE and works as usual.
    if (event->type == GDK_TOUCHPAD_PINCH) return TRUE;
    if (event->type == GDK_SCROLL && (event->scroll.state & GDK_CONTROL_MASK) != 0) return TRUE;
    return FALSE;
  }

  static gboolean scriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                gpointer data) {
    const LoopCallbackScope loop;
    auto* slot = static_cast<HandlerSlot*>(data);
    // Wrapped before the test below, so that the early return destroys an unanswered reply and the
    // page receives undefined instead of waiting.
    WebBridgeReply answer(reply, jsc_value_get_context(value));
    if (!slot->registered || !slot->handler) return TRUE;
    // A copy: the handler may replace or remove itself.
    WebBridgeHandler handler = slot->handler;
    // The page URI is read now, before the handler runs, so a handler that answers later still
    // knows which page called even if the view has moved on.
    handler(WebBridgeCall{jsonOf(value), slot->owner->uri()}, std::move(answer));
    return TRUE;
  }
};

WebView::WebView(WebViewOptions options, WebViewCallbacks callbacks) : callbacks_(std::move(callbacks)) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // A script without an allow-list goes into every page, so an empty option must add no script at
  // all. The list holds pointers into options.bridgePages and ends with a null pointer, as WebKit
  // expects. Injection at document start puts the relay's listener in place before the page's own
  // scripts can call.
  if (!options.bridgePages.empty()) {
    std::vector<const char*> allowList;
    for (const std::string& page : options.bridgePages) allowList.push_back(page.c_str());
    allowList.push_back(nullptr);
    WebKitUserScript* relay = webkit_user_script_new_for_world(kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                               kBridgeWorld, allowList.data(), nullptr);
    webkit_user_content_manager_add_script(content, relay);
    webkit_user_script_unref(relay);
  }
  // The relay is a single expression statement, so the condition put in front of it governs the
  // whole script. A second top-level statement in the relay would escape the condition and run in
  // every page.
  if (options.bridgeInMemoryDocuments) {
    // WebKit's patterns cannot name about:blank: the relay goes into every top frame and stays off elsewhere.
    const std::string guarded = std::string("if (window.location.href === \"about:blank\") ") + kRelayScript;
    WebKitUserScript* relay =
        webkit_user_script_new_for_world(guarded.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, relay);
    webkit_user_script_unref(relay);
  }

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_top_navigation_to_data_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // DNS prefetching: WebKitGTK 2.50 has it off for good (its setting is deprecated and does nothing).
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // Stops scripts from opening windows without a user gesture; those opened by a gesture are
  // refused by decidePolicy and Signals::create.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_zoom_text_only(settings, FALSE);

  // The context and the content manager can be given only at construction, hence g_object_new with
  // properties instead of setters afterwards.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sharedWebContext(), "user-content-manager",
                                       content, "settings", settings, nullptr));
  // A new widget has a floating reference that the first container would take over. Sinking it
  // makes it ours, so the view survives being removed from a container until the destructor lets
  // go. The view holds its own references to the manager and the settings, so ours can be dropped.
  g_object_ref_sink(view_);
  g_object_unref(content);
  g_object_unref(settings);
  if (options.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }

  // Every connection on the view passes `this` as its data, because the destructor finds them by
  // that pointer. One made with other data would stay connected.
  g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(Signals::create), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(Signals::permissionRequest), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::processTerminated), this);
  g_signal_connect(view_, "notify::zoom-level", G_CALLBACK(Signals::zoomChanged), this);
  g_signal_connect(view_, "event", G_CALLBACK(Signals::zoomGesture), this);

  // The console handler shares the map with the owner's handlers, so adding another under the same
  // name replaces it and ends console reports.
  addHandler(kConsoleHandler,
             [this](WebBridgeCall call, WebBridgeReply reply) { onConsoleCall(std::move(call), std::move(reply)); });
}

WebView::~WebView() {
  // Cancels the calls still running while the view exists; their finish callbacks run later and do
  // not use this object.
  scope_.cancel();
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  for (auto& [name, slot] : handlers_) {
    if (slot->registered)
      webkit_user_content_manager_unregister_script_message_handler_in_world(content, name.c_str(), kBridgeWorld);
    // Disconnected even when the handler was removed earlier, since the connection outlasts the
    // registration and its data points to a slot that is freed with the map.
    g_signal_handler_disconnect(content, slot->connection);
  }
  // Must come before the widget is destroyed, so that signals emitted while it closes cannot reach
  // an object that is being torn down.
  g_signal_handlers_disconnect_by_data(view_, this);
  // Takes the widget out of whatever holds it and stops its page; the last reference goes with it.
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
}

GtkWidget* WebView::widget() const { return GTK_WIDGET(view_); }

void WebView::loadUri(const std::string& uri) { webkit_web_view_load_uri(view_, uri.c_str()); }

void WebView::loadHtml(const std::string& html) { webkit_web_view_load_html(view_, html.c_str(), nullptr); }

void WebView::setBackgroundColor(const GdkRGBA& color) { webkit_web_view_set_background_color(view_, &color); }

std::string WebView::uri() const {
  const char* current = webkit_web_view_get_uri(view_);
  return current != nullptr ? current : "";
}

// The signal is connected before the name is registered, so no message can arrive between the two
// and be lost. The name is the signal's detail, so a slot receives only its own messages. For a
// name already registered, just the function is swapped. If WebKit refuses the name, the slot
// stays unregistered and the next call tries again.
bool WebView::addHandler(const std::string& name, WebBridgeHandler handler) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  auto& slot = handlers_[name];
  if (!slot) {
    slot = std::make_unique<HandlerSlot>();
    slot->owner = this;
    slot->name = name;
    const std::string signal = "script-message-with-reply-received::" + name;
    slot->connection = g_signal_connect(content, signal.c_str(), G_CALLBACK(Signals::scriptMessage), slot.get());
  }
  slot->handler = std::move(handler);
  if (!slot->registered) {
    slot->registered =
        webkit_user_content_manager_register_script_message_handler_with_reply(content, name.c_str(), kBridgeWorld);
  }
  return slot->registered;
}

void WebView::removeHandler(const std::string& name) {
  const auto found = handlers_.find(name);
  if (found == handlers_.end() || !found->second->registered) return;
  webkit_user_content_manager_unregister_script_message_handler_in_world(
      webkit_web_view_get_user_content_manager(view_), name.c_str(), kBridgeWorld);
  // The slot is kept because its signal is still connected to it. With both fields cleared, a
  // message that still arrives is answered with undefined by scriptMessage.
  found->second->registered = false;
  found->second->handler = nullptr;
}

void WebView::onConsoleCall(WebBridgeCall call, WebBridgeReply reply) {
  // Answered first, so the page never waits on its own report, whatever becomes of it below.
  reply.answerUndefined();
  if (!callbacks_.onConsoleMessage) return;
  // {"level": text, "messageLength": a count}; anything else is dropped.
  const std::optional<Json> report = parseJsonOrNone(call.argumentJson);
  if (!report || !report->is_object()) return;
  // {"level":"error","messageLength":42} reports "error" and 42. A length of -1 is dropped before
  // the cast, which would turn it into a huge unsigned number. A FormatError from either field
  // drops the report too.
  try {
    const std::optional<std::string> level = readString(*report, "level");
    const std::optional<std::int64_t> length = readInt(*report, "messageLength");
    if (level && length && *length >= 0) callbacks_.onConsoleMessage(*level, static_cast<std::size_t>(*length));
  } catch (const FormatError&) {
  }
}

namespace {

// The state of one callFunction call. The finish callback owns it once WebKit has the call; before
// that, callFunction must delete it itself.
struct PendingCall {
  Completer<std::string> done;
  CancellationToken::Registration stop;
  GCancellable* cancellable = g_cancellable_new();
  ~PendingCall() { g_object_unref(cancellable); }
};

}  // namespace

Future<std::string> WebView::callFunction(std::string body, std::vector<std::pair<std::string, std::string>> arguments,
                                          CancellationToken cancellation) {
  auto* pending = new PendingCall();
  // Taken before any path that can delete `pending`, since the promise side goes with it.
  Future<std::string> result = pending->done.future();
  // A call that is already cancelled fails at once, before anything is registered or WebKit is
  // asked to run the script.
  if (cancellation.isCancelled() || scope_.isCancelled()) {
    pending->done.completeError(std::make_exception_ptr(CancelledError()));
    delete pending;
    return result;
  }
  // Either the caller's token or the view's going cancels the call; WebKit then completes it as cancelled.
  GCancellable* cancellable = pending->cancellable;
  pending->stop = cancellation.onCancel([cancellable] { g_cancellable_cancel(cancellable); });
  auto* viewGone = new CancellationToken::Registration(
      scope_.token().onCancel([cancellable] { g_cancellable_cancel(cancellable); }));

  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  // Each pair becomes one entry of a string-to-variant dictionary: ("html", "<p>") lets the body
  // read a parameter named html. The texts must be UTF-8, and a null character would cut one
  // short, as they pass as C strings.
  for (const auto& [name, text] : arguments) {
    g_variant_builder_add(&builder, "{sv}", name.c_str(), g_variant_new_string(text.c_str()));
  }
  struct Context {
    PendingCall* pending;
    CancellationToken::Registration* viewGone;
  };
  auto* context = new Context{pending, viewGone};
  // WebKit reads the arguments without taking their floating reference, so a floating dictionary handed over would
  // never be freed (every call would keep its arguments, a whole document for a render): ours, released after.
  GVariant* argumentValues = g_variant_ref_sink(g_variant_builder_end(&builder));
  // The null after the arguments is the world name and selects the page's own world, not
  // kBridgeWorld. The callback is a plain C function pointer and cannot capture, so all it needs
  // travels in `context`.
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), static_cast<gssize>(body.size()), argumentValues, nullptr, nullptr, cancellable,
      +[](GObject* source, GAsyncResult* outcome, gpointer data) {
        const LoopCallbackScope loop;
        auto* finished = static_cast<Context*>(data);
        // Owns the state from here on, so each return below frees it and its cancellable.
        std::unique_ptr<PendingCall> call(finished->pending);
        // The view's scope may be gone with the view: release its registration before anything else.
        finished->viewGone->reset();
        delete finished->viewGone;
        delete finished;
        GError* error = nullptr;
        // Uses the source object, which the pending operation keeps alive, and not view_, because
        // the WebView may already be destroyed.
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), outcome, &error);
        if (error != nullptr) {
          // The caller's token and the view's scope cancel the same cancellable, so both end here
          // as CancelledError.
          if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            call->done.completeError(std::make_exception_ptr(CancelledError()));
          } else {
            call->done.completeError(std::make_exception_ptr(GlibError(error)));
          }
          g_error_free(error);
          return;
        }
        // The text is taken while our reference still holds the value. A body that returns 1 + 1
        // completes with "2", one that returns nothing with "null".
        call->done.complete(jsonOf(value));
        if (value != nullptr) g_object_unref(value);
      },
      context);
  g_variant_unref(argumentValues);
  return result;
}

// The owner hears of it through Signals::processTerminated, where the reason matches neither named
// case and gives "The page's web process was stopped".
void WebView::terminateWebProcess() { webkit_web_view_terminate_web_process(view_); }

}  // namespace tessarel::platform
