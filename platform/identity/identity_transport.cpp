#include "platform/identity/identity_transport.h"

#include <libsoup/soup.h>

#include <memory>

#include "platform/identity/cognito_error.h"
#include "platform/identity/identity_json.h"

namespace tessarel::platform {
namespace {

constexpr guint kRequestTimeoutSeconds = 30;

std::string escape(const std::string& text) {
  gchar* escaped = g_uri_escape_string(text.c_str(), nullptr, FALSE);
  std::string result = escaped;
  g_free(escaped);
  return result;
}

struct PendingPost {
  Completer<IdentityReply> completer;
  SoupSession* session;
  SoupMessage* message;

  ~PendingPost() {
    g_object_unref(message);
    g_object_unref(session);
  }
};

}  // namespace

std::string formEncode(const FormFields& fields) {
  std::string encoded;
  for (const auto& [name, value] : fields) {
    if (!encoded.empty()) encoded += '&';
    encoded += escape(name) + "=" + escape(value);
  }
  return encoded;
}

IdentityTransport::IdentityTransport() : session_(soup_session_new()) {
  soup_session_set_timeout(session_, kRequestTimeoutSeconds);
}

IdentityTransport::~IdentityTransport() { g_object_unref(session_); }

Future<IdentityReply> IdentityTransport::post(std::string url, std::string contentType, std::string body,
                                              FormFields headers) {
  SoupMessage* message = soup_message_new(SOUP_METHOD_POST, url.c_str());
  if (message == nullptr) {
    return Future<IdentityReply>::failed(
        std::make_exception_ptr(CognitoError("NetworkError", "The identity service URL is not valid")));
  }
  soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
  SoupMessageHeaders* requestHeaders = soup_message_get_request_headers(message);
  for (const auto& [name, value] : headers) soup_message_headers_append(requestHeaders, name.c_str(), value.c_str());
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  soup_message_set_request_body_from_bytes(message, contentType.c_str(), bytes);
  g_bytes_unref(bytes);

  auto* pending = new PendingPost{{}, SOUP_SESSION(g_object_ref(session_)), message};
  Future<IdentityReply> result = pending->completer.future();
  soup_session_send_and_read_async(
      session_, message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject*, GAsyncResult* async, gpointer data) {
        std::unique_ptr<PendingPost> done(static_cast<PendingPost*>(data));
        GError* error = nullptr;
        GBytes* replyBytes = soup_session_send_and_read_finish(done->session, async, &error);
        if (replyBytes == nullptr) {
          const std::string reason = error != nullptr ? error->message : "no reply";
          if (error != nullptr) g_error_free(error);
          done->completer.completeError(
              std::make_exception_ptr(CognitoError("NetworkError", "The identity service is unreachable: " + reason)));
          return;
        }
        IdentityReply reply;
        reply.status = soup_message_get_status(done->message);
        gsize size = 0;
        const auto* data_ = static_cast<const char*>(g_bytes_get_data(replyBytes, &size));
        if (data_ != nullptr) reply.body.assign(data_, size);
        g_bytes_unref(replyBytes);
        done->completer.complete(std::move(reply));
      },
      pending);
  return result;
}

Future<nlohmann::json> IdentityTransport::callJson(std::string url, std::string target, nlohmann::json request) {
  const FormFields headers = {{"X-Amz-Target", target}};
  Future<IdentityReply> posting = post(url, "application/x-amz-json-1.1", request.dump(), headers);
  const IdentityReply reply = co_await posting;
  const nlohmann::json object =
      reply.body.empty() ? nlohmann::json::object() : nlohmann::json::parse(reply.body, nullptr, false);
  if (reply.status >= 200 && reply.status < 300) {
    if (!object.is_object()) throw CognitoError("InvalidResponse", "The identity service sent a malformed reply");
    co_return object;
  }
  std::string name = "HttpError";
  std::string message = "The identity service answered with status " + std::to_string(reply.status);
  if (object.is_object()) {
    try {
      if (auto type = identity_json::optionalString(object, "__type")) name = type->substr(type->rfind('#') + 1);
      auto text = identity_json::optionalString(object, "message");
      if (!text) text = identity_json::optionalString(object, "Message");
      if (text) message = *text;
    } catch (const CognitoError&) {
      // A malformed error reply still reports its status.
    }
  }
  throw CognitoError(name, message);
}

}  // namespace tessarel::platform
