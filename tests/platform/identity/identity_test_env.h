/*
 * Points a client at the fake service and supplies the HTTP side of a browser. browserGet turns
 * one libsoup request into a Future, and fakeBrowser chains two of them: the authorize page first,
 * then the address that page redirects to. What came back is written to a BrowserVisit that the
 * launcher shares with the test, which reads it once the sign-in is over.
 */
#pragma once

// Shared pieces of the identity tests: a client wired to the fake identity service, a browser stand-in for the
// hosted sign-in; the capture of every GLib log line is tests/support/log_capture.h.

#include <glib.h>
#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_types.h"
#include "platform/identity/credential_store.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/log_capture.h"

namespace tessarel::test {

inline platform::CognitoConfig fakeIdentityConfig(const std::string& baseUrl) {
  platform::CognitoConfig config;
  config.userPoolId = FakeIdentityService::kUserPoolId;
  config.clientId = FakeIdentityService::kClientId;
  config.identityPoolId = FakeIdentityService::kIdentityPoolId;
  config.userPoolEndpoint = baseUrl + "/";
  config.identityEndpoint = baseUrl + "/";
  // No trailing slash here, unlike the endpoints above: the authorize URL is expected to be the
  // base URL followed directly by `/oauth2/authorize?`.
  config.hostedDomain = baseUrl;
  return config;
}

struct BrowserReply {
  unsigned status = 0;
  std::string location;
  std::string body;
};

// One GET without following redirects; `host` replaces the Host header when given.
inline platform::Future<BrowserReply> browserGet(std::string url, std::string method = "GET", std::string host = "") {
  // Keeps the session, the message and the completer alive while the request is under way. It is
  // allocated on the heap because browserGet returns long before the callback runs.
  struct Pending {
    platform::Completer<BrowserReply> completer;
    SoupSession* session = soup_session_new();
    SoupMessage* message = nullptr;
    ~Pending() {
      g_object_unref(message);
      g_object_unref(session);
    }
  };
  auto* pending = new Pending;
  pending->message = soup_message_new(method.c_str(), url.c_str());
  // Without this flag libsoup would follow the redirect itself, and the Location that the tests
  // inspect would be lost.
  soup_message_add_flags(pending->message, SOUP_MESSAGE_NO_REDIRECT);
  if (!host.empty())
    soup_message_headers_replace(soup_message_get_request_headers(pending->message), "Host", host.c_str());
  platform::Future<BrowserReply> result = pending->completer.future();
  soup_session_send_and_read_async(
      pending->session, pending->message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject*, GAsyncResult* async, gpointer data) {
        // Takes ownership back from the raw pointer, so the success path and the error path both
        // release everything.
        std::unique_ptr<Pending> done(static_cast<Pending*>(data));
        GError* error = nullptr;
        GBytes* bytes = soup_session_send_and_read_finish(done->session, async, &error);
        // Null means that no reply was read at all. An HTTP error such as 400 still has bytes and
        // completes normally, with its status in the reply.
        if (bytes == nullptr) {
          done->completer.completeError(std::make_exception_ptr(std::runtime_error(error->message)));
          g_error_free(error);
          return;
        }
        BrowserReply reply;
        reply.status = soup_message_get_status(done->message);
        if (const char* location =
                soup_message_headers_get_one(soup_message_get_response_headers(done->message), "Location")) {
          reply.location = location;
        }
        gsize size = 0;
        const auto* data_ = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        // GLib may return null for an empty body, in which case the reply keeps its empty string.
        if (data_ != nullptr) reply.body.assign(data_, size);
        g_bytes_unref(bytes);
        done->completer.complete(std::move(reply));
      },
      pending);
  return result;
}

// What the browser saw of one hosted sign-in.
struct BrowserVisit {
  std::string authorizeUrl;
  BrowserReply authorize;
  BrowserReply redirect;
};

// Plays the browser: follows the hosted page's redirect to the loopback listener, after `tamper` has had its say
// on the redirect URL.
inline platform::UrlLauncher fakeBrowser(std::shared_ptr<BrowserVisit> visit,
                                         std::function<std::string(std::string)> tamper = {}) {
  return [visit, tamper](std::string url) -> platform::Future<void> {
    // The coroutine is a lambda without captures that takes its state as parameters. Parameters
    // are copied into the coroutine frame, while captures would stay in the lambda object, which
    // is gone once the first co_await suspends.
    return [](std::string url, std::shared_ptr<BrowserVisit> visit,
              std::function<std::string(std::string)> tamper) -> platform::Future<void> {
      visit->authorizeUrl = url;
      platform::Future<BrowserReply> authorizing = browserGet(url);
      visit->authorize = co_await authorizing;
      std::string target = visit->authorize.location;
      // An empty function means that the redirect is followed as it came.
      if (tamper) target = tamper(target);
      platform::Future<BrowserReply> redirecting = browserGet(target);
      visit->redirect = co_await redirecting;
    }(std::move(url), visit, tamper);
  };
}

}  // namespace tessarel::test
