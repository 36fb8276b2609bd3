/*
 * Runs a small HTTP server on the loopback address until one browser request settles the sign-in.
 * The constructor binds the port, derives the redirect URI from it and arms the time limit and the
 * cancellation. Requests arrive in Core::handle, which filters them, records a code or an error
 * and sends a page; Core::answered then completes the future that code() hands out. The server
 * callbacks, the timer and the cancellation share one Core through raw pointers, so it stays at
 * one heap address for the listener's whole life.
 */
#include "platform/identity/loopback_redirect_listener.h"

#include <libsoup/soup.h>
#include <openssl/crypto.h>

#include <cstring>

#include "platform/async/clock.h"
#include "platform/digest/crypto_library.h"
#include "platform/identity/cognito_error.h"

namespace tessarel::platform {
namespace {

// Used both to build the redirect URI and to match requests, so the two cannot drift apart.
constexpr const char* kCallbackPath = "/callback";

// The pages are handed to libsoup as SOUP_MEMORY_STATIC, which does not copy them, so their text
// must have static storage.
constexpr std::string_view kDonePage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Signed in</title></head>"
    "<body><p>Sign-in is complete. You can close this window and return to the application.</p></body></html>";
constexpr std::string_view kFailedPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sign-in failed</title></head>"
    "<body><p>Sign-in did not complete. Close this window and try again in the application.</p></body></html>";

// The query table is null when the URL has no query string. The returned text belongs to the
// table, so it has to be copied if it is needed after the handler.
const char* queryValue(GHashTable* query, const char* name) {
  return query == nullptr ? nullptr : static_cast<const char*>(g_hash_table_lookup(query, name));
}

// CRYPTO_memcmp takes the same time wherever the first difference lies, so timing does not reveal
// how much of a guess matched. The length test must come first: it keeps the comparison within
// both buffers.
bool sameSecret(const std::string& expected, const char* given) {
  return given != nullptr && expected.size() == std::strlen(given) &&
         CRYPTO_memcmp(expected.data(), given, expected.size()) == 0;
}

}  // namespace

// Members are destroyed in reverse order, so the cancellation and the timer, whose callbacks use
// the completer, go before it.
struct LoopbackRedirectListener::Core {
  SoupServer* server = nullptr;
  std::string expectedState;
  std::string expectedHost;
  std::string redirectUri;
  Completer<std::string> completer;
  // Set as soon as a request with the right state is accepted, which is earlier than the
  // completion of the future: the page still has to go out in between.
  bool used = false;
  std::string code;
  std::exception_ptr error;
  SoupServerMessage* answering = nullptr;  // the redirect whose page is on its way
  Timer timeout;
  CancellationToken::Registration cancellation;

  static void handleCallback(SoupServer*, SoupServerMessage* message, const char* path, GHashTable* query,
                             gpointer self) {
    static_cast<Core*>(self)->handle(message, path, query);
  }

  // Runs when the page has gone out or the connection has ended, and delivers the outcome that
  // handle stored.
  static void answered(SoupServerMessage*, gpointer self) {
    auto* core = static_cast<Core*>(self);
    if (core->error) {
      core->completer.completeError(core->error);
    } else {
      core->completer.complete(core->code);
    }
  }

  // The checks run from general to specific, and each failed one answers and returns without
  // changing any state, so stray requests do not end the wait.
  void handle(SoupServerMessage* message, const char* path, GHashTable* query) {
    SoupMessageHeaders* responseHeaders = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(responseHeaders, "Cache-Control", "no-store");
    if (std::string_view(soup_server_message_get_method(message)) != SOUP_METHOD_GET) {
      soup_message_headers_replace(responseHeaders, "Allow", "GET");
      soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
      return;
    }
    const char* host = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Host");
    if (host == nullptr || expectedHost != host) {
      soup_server_message_set_status(message, SOUP_STATUS_BAD_REQUEST, nullptr);
      return;
    }
    if (std::string_view(path) != kCallbackPath) {
      soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
      return;
    }
    // used covers the time while the page is being sent; isCompleted covers a sign-in that already
    // timed out or was cancelled.
    if (used || completer.isCompleted()) {
      soup_server_message_set_status(message, SOUP_STATUS_GONE, nullptr);
      return;
    }
    // This page's own URL carries the code and the state; the header keeps the browser from
    // passing it on as a referrer.
    soup_message_headers_replace(responseHeaders, "Referrer-Policy", "no-referrer");
    if (!sameSecret(expectedState, queryValue(query, "state"))) {
      // Not the browser coming back from this sign-in: the real reply may still come.
      soup_server_message_set_status(message, SOUP_STATUS_BAD_REQUEST, nullptr);
      soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, kFailedPage.data(),
                                       kFailedPage.size());
      return;
    }
    used = true;
    // Once a reply is accepted, slow delivery of the page must not turn it into a time-out.
    timeout.cancel();
    const char* givenCode = queryValue(query, "code");
    // An error parameter wins even when a code is present, and an empty code counts as none. The
    // error's text is not used.
    if (queryValue(query, "error") != nullptr || givenCode == nullptr || *givenCode == '\0') {
      error = std::make_exception_ptr(
          HostedSignInError(HostedSignInError::Reason::refused, "The sign-in was cancelled or refused."));
    } else {
      code = givenCode;
    }
    const std::string_view page = error ? kFailedPage : kDonePage;
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, page.data(), page.size());
    // The future completes once the page is out, so that stopping the server does not cut it off.
    answering = SOUP_SERVER_MESSAGE(g_object_ref(message));
    g_signal_connect(answering, "finished", G_CALLBACK(&Core::answered), this);
    // A browser that closes the connection early still settles the sign-in with the stored
    // outcome.
    g_signal_connect(answering, "disconnected", G_CALLBACK(&Core::answered), this);
  }

  ~Core() {
    if (answering != nullptr) {
      // The handlers go before the server is disconnected, since closing connections could
      // otherwise call answered on a Core being destroyed.
      g_signal_handlers_disconnect_by_data(answering, this);
      g_object_unref(answering);
    }
    if (server != nullptr) {
      soup_server_disconnect(server);
      g_object_unref(server);
    }
  }
};

LoopbackRedirectListener::LoopbackRedirectListener(std::uint16_t port, std::string expectedState,
                                                   std::chrono::milliseconds timeout, CancellationToken token)
    : core_(std::make_unique<Core>()) {
  core_->expectedState = std::move(expectedState);
  core_->server = soup_server_new(nullptr, nullptr);
  // The null path makes this the handler for all paths; handle itself sends 404 for those other
  // than the callback.
  soup_server_add_handler(core_->server, nullptr, &Core::handleCallback, core_.get(), nullptr);
  GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", port);
  GError* error = nullptr;
  const bool listening = soup_server_listen(core_->server, address, static_cast<SoupServerListenOptions>(0), &error);
  g_object_unref(address);
  if (!listening) {
    const std::string reason = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    // core_ is already constructed here, so throwing still runs ~Core, which releases the server.
    throw HostedSignInError(HostedSignInError::Reason::refused,
                            "The sign-in cannot listen for the browser's reply: " + reason);
  }
  // Port 0 lets the system choose, so the real port is read back from the server. The Host check
  // and the redirect URI both depend on it.
  GSList* uris = soup_server_get_uris(core_->server);
  const int boundPort = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  core_->expectedHost = "127.0.0.1:" + std::to_string(boundPort);
  core_->redirectUri = "http://" + core_->expectedHost + kCallbackPath;

  Core* core = core_.get();
  core_->timeout = Clock::current().timer(timeout, [core] {
    core->completer.completeError(std::make_exception_ptr(
        HostedSignInError(HostedSignInError::Reason::timedOut, "The sign-in did not finish in time.")));
  });
  core_->cancellation =
      token.onCancel([core] { core->completer.completeError(std::make_exception_ptr(CancelledError())); });
}

// Defined here because unique_ptr needs the complete Core to delete it.
LoopbackRedirectListener::~LoopbackRedirectListener() = default;

const std::string& LoopbackRedirectListener::redirectUri() const { return core_->redirectUri; }

Future<std::string> LoopbackRedirectListener::code() const { return core_->completer.future(); }

}  // namespace tessarel::platform
