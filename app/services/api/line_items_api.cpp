/*
 * Creates and deletes single line items and links them to annotations, each with one HTTP request.
 * Creating and deleting use the shared reply helpers; linking and unlinking share one URL and the
 * coroutine linkState, which reads the resulting state from the reply or, without a body, takes
 * the one its caller passed in.
 */
#include "app/services/api/line_items_api.h"

#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

std::string lineItemUrl(const std::string& lineItemId, const std::string& rest = {}) {
  return goApiUrl("/go-api/line-items/" + platform::encodePathSegment(lineItemId) + rest);
}

// Item "7" and annotation "9" give "/go-api/line-items/7/annotations/9": a POST there makes the
// link and a DELETE removes it.
std::string annotationLinkUrl(const std::string& lineItemId, const std::string& annotationId) {
  return lineItemUrl(lineItemId, "/annotations/" + platform::encodePathSegment(annotationId));
}

// `withoutContent` is the link state a success without a body leaves behind.
platform::Future<bool> linkState(platform::Future<HttpResponse> sending, bool withoutContent) {
  const HttpResponse response = co_await sending;
  if (response.body().empty()) {
    // A 200 has to carry the state, so an empty one is an error. A 204 has no body by definition
    // and gives `withoutContent`: true after linking, false after unlinking.
    if (response.statusCode() == 200) throw FormatError("The annotation link reply is empty");
    co_return withoutContent;
  }
  // With a body, the reply decides and not the request: linking answered by {"linked": false}
  // gives false.
  co_return readBool(replyObject(response, "reply"), "linked").value_or(false);
}

}  // namespace

LineItemsApi::LineItemsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<LineItem> LineItemsApi::create(Json body) {
  return recordReply<LineItem>(client_->post(goApiUrl("/go-api/line-items"), body, "createLineItem"));
}

platform::Future<void> LineItemsApi::delete_(std::string lineItemId) {
  return emptyReply(client_->delete_(lineItemUrl(lineItemId), std::nullopt, "deleteLineItem"));
}

platform::Future<bool> LineItemsApi::linkAnnotation(std::string lineItemId, std::string annotationId) {
  return linkState(client_->post(annotationLinkUrl(lineItemId, annotationId), std::nullopt, "linkAnnotation"), true);
}

platform::Future<bool> LineItemsApi::unlinkAnnotation(std::string lineItemId, std::string annotationId) {
  return linkState(client_->delete_(annotationLinkUrl(lineItemId, annotationId), std::nullopt, "unlinkAnnotation"),
                   false);
}

}  // namespace tessarel
