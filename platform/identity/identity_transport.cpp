/*
 * Sends the identity client's requests and turns the outcome into a reply or a CognitoError. post
 * starts the HTTP request and hands its future to asIdentityReply, which renames transport
 * failures; callJson awaits post and then sorts the reply by status and body. Cancellation passes
 * through both unchanged.
 */
#include "platform/identity/identity_transport.h"

#include <stdexcept>

#include "platform/identity/cognito_error.h"
#include "platform/json/json_reader.h"

namespace tessarel::platform {
namespace {

// Every way of not getting a whole reply is the identity client's network error.
Future<HttpRawResponse> asIdentityReply(Future<HttpRawResponse> sending) {
  try {
    co_return co_await sending;
  } catch (const std::invalid_argument&) {
    // The order of the handlers matters: invalid_argument is itself a std::exception, so the
    // general handler must come last or it would take this case too.
    throw CognitoError("NetworkError", "The identity service URL is not valid");
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    throw CognitoError("NetworkError", std::string("The identity service is unreachable: ") + error.what());
  }
}

}  // namespace

IdentityTransport::IdentityTransport() : transport_(HttpTransportOptions{.followRedirects = false}) {}

Future<HttpRawResponse> IdentityTransport::post(std::string url, std::string contentType, std::string body,
                                                FormFields headers) {
  HttpRequest request{.method = "POST", .url = std::move(url), .headers = {}, .body = std::move(body)};
  request.headers.emplace_back("Content-Type", std::move(contentType));
  for (auto& field : headers) request.headers.push_back(std::move(field));
  return asIdentityReply(transport_.send(std::move(request), kRequestTimeLimit, HttpTimeLimitScope::wholeResponse));
}

Future<Json> IdentityTransport::callJson(std::string url, std::string target, Json request) {
  const FormFields headers = {{"X-Amz-Target", target}};
  Future<HttpRawResponse> posting = post(url, "application/x-amz-json-1.1", request.dump(), headers);
  const HttpRawResponse reply = co_await posting;
  // An empty body counts as {}, so a 2xx without content succeeds. Unparsable text becomes a JSON
  // null, which fails the is_object checks below.
  const Json object = reply.body.empty() ? Json::object() : parseJsonOrNone(reply.body).value_or(Json());
  if (isSuccessStatus(reply.statusCode)) {
    if (!object.is_object()) throw CognitoError("InvalidResponse", "The identity service sent a malformed reply");
    co_return object;
  }
  std::string name = "HttpError";
  std::string message = "The identity service answered with status " + std::to_string(reply.statusCode);
  if (object.is_object()) {
    try {
      // "a.b#NotFound" gives "NotFound". Without a "#", rfind returns npos, npos + 1 wraps to 0,
      // and the whole name is kept.
      if (auto type = readString(object, "__type")) name = type->substr(type->rfind('#') + 1);
      auto text = readString(object, "message");
      // The capitalised spelling is tried only when the first is absent. A name already read
      // survives if a message field then has the wrong type.
      if (!text) text = readString(object, "Message");
      if (text) message = *text;
    } catch (const JsonTypeError&) {
      // A malformed error reply still reports its status.
    }
  }
  throw CognitoError(name, message);
}

}  // namespace tessarel::platform
