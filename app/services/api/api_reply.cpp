/*
 * Small helpers that build backend URLs and reduce JSON or pending HTTP responses to what callers
 * use.
 */
#include "app/services/api/api_reply.h"

#include "shared/src/models/record_rest.h"

namespace tessarel {

std::string goApiUrl(std::string_view path) { return recordRestUrl(path); }

// The pointers refer into `array`, which must outlive them unchanged. Other elements are skipped,
// so positions can shift: [{}, 1, {}] gives two pointers.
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

// The response is dropped, but awaiting it still passes a failure on.
platform::Future<void> emptyReply(platform::Future<HttpResponse> sending) { (void)co_await sending; }

}  // namespace tessarel
