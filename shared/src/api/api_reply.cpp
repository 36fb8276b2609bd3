/*
 * Holds the reply helpers that need no template parameter: a public GET and adapters that await a
 * request already sent and then check, convert or drop its response. A failure of the awaited
 * request passes through each adapter to its caller.
 */
#include "shared/src/api/api_reply.h"

#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"

namespace tessarel {

std::vector<const Json*> objectElements(const Json& array) {
  std::vector<const Json*> elements;
  for (const Json& element : array) {
    if (element.is_object()) elements.push_back(&element);
  }
  return elements;
}

platform::Future<Json> objectReplyOrEmpty(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  if (!body) co_return Json::object();
  co_return expectObject(*body, "reply");
}

platform::Future<HttpResponse> sendPublicGet(std::string url) {
  platform::HttpRequest request{.method = "GET",
                                .url = std::move(url),
                                .headers = {{"Accept", "application/json"}},
                                .maxBodyBytes = HttpClientWrapper::kMaxReplyBytes};
  platform::Future<platform::HttpRawResponse> sending = HttpClientWrapper::sendUnsigned(std::move(request));
  HttpResponse response(co_await sending);
  // The error comes back as a value, null for an acceptable response, and has to be thrown here to
  // fail the future.
  if (const std::exception_ptr error = HttpClientWrapper::handleResponseError(response)) std::rethrow_exception(error);
  co_return response;
}

platform::Future<HttpResponse> unlessRefused(platform::Future<HttpResponse> sending, std::string fallback) {
  HttpResponse response = co_await sending;
  // Parsed only for the refusal check; the response is returned whole for the next adapter to
  // decode.
  std::optional<Json> body;
  try {
    body = response.json();
  } catch (const std::exception&) {
    // A body that is no JSON refuses nothing; the reply form decides whether it is what was asked for.
  }
  // Called for its exception alone: {"success": false} fails the write even under status 200.
  if (body) (void)acceptedOrRefused(*body, fallback);
  co_return response;
}

platform::Future<void> emptyReply(platform::Future<HttpResponse> sending) { (void)co_await sending; }

}  // namespace tessarel
