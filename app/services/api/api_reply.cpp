#include "app/services/api/api_reply.h"

#include "shared/src/models/record_rest.h"
#include "shared/src/utils/format_error.h"

namespace tessarel {

std::string goApiUrl(std::string_view path) { return recordRestUrl(path); }

std::optional<Json> replyJson(const HttpResponse& response) {
  try {
    return response.json();
  } catch (const Json::parse_error& error) {
    throw FormatError(std::string("The reply is no JSON: ") + error.what());
  }
}

Json replyObjectOf(const HttpResponse& response) {
  const std::optional<Json> body = replyJson(response);
  if (!body) throw JsonTypeError("reply", "object", "null");
  return expectObject(*body, "reply");
}

std::vector<const Json*> objectElements(const Json& array) {
  std::vector<const Json*> elements;
  for (const Json& element : array) {
    if (element.is_object()) elements.push_back(&element);
  }
  return elements;
}

platform::Future<void> emptyReply(platform::Future<HttpResponse> sending) { (void)co_await sending; }

}  // namespace tessarel
