/*
 * Asks the server which effects deciding a proposal would have and decodes the list it returns. A
 * POST without a body is sent, and its pending reply goes to a tolerant reader.
 */
#include "hub/src/cadix_cascade_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::HttpResponse;
using tessarel::Json;

Future<std::vector<CadixCascadeEffectDto>> effectsReply(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  // Parsing happens before the shape checks, so malformed text throws here instead of counting as
  // an empty list.
  const std::optional<Json> body = response.json();
  std::vector<CadixCascadeEffectDto> effects;
  if (!body || !body->is_object()) co_return effects;
  const Json* list = tessarel::findValue(*body, "effects");
  if (!list || !list->is_array()) co_return effects;
  // Elements that are not objects are passed over: an array of object, number, object yields two
  // effects.
  for (const Json* element : tessarel::objectElements(*list))
    effects.push_back(CadixCascadeEffectDto::fromJson(*element));
  co_return effects;
}

}  // namespace

CadixCascadeApi::CadixCascadeApi(std::shared_ptr<tessarel::HttpClientWrapper> client) : client_(std::move(client)) {}

Future<std::vector<CadixCascadeEffectDto>> CadixCascadeApi::preview(std::string proposalId) const {
  return effectsReply(client_->post(
      tessarel::goApiUrl("/go-api/pm/proposals/" + platform::encodePathSegment(proposalId) + "/cascade-preview"),
      std::nullopt, "cadixProposalCascadePreview"));
}

}  // namespace cadix
