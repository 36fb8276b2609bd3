/*
 * Fetches the attention feed, either across the portfolio or for one project. The presence of a
 * project id picks the path and the operation name, while both forms share one query string and
 * one reply decoder.
 */
#include "hub/src/cadix_attention_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// An empty body and JSON of another kind, such as an array, both end in the same FormatError, so
// fromJson only ever sees an object.
platform::Future<CadixAttentionResponse> attentionOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  const std::optional<tessarel::Json> body = response.json();
  if (!body || !body->is_object()) throw tessarel::FormatError("Invalid Cadix attention response");
  co_return CadixAttentionResponse::fromJson(*body);
}

}  // namespace

CadixAttentionApi::CadixAttentionApi(std::shared_ptr<tessarel::HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<CadixAttentionResponse> CadixAttentionApi::list(std::optional<std::string> projectId,
                                                                 DayRailScope scope) {
  // Any scope other than `team` is sent as "mine".
  const std::string query =
      "?" + platform::formEncode({{"who", scope == DayRailScope::team ? "team" : "mine"}, {"limit", "50"}});
  if (!projectId) {
    return attentionOf(client_->get(tessarel::goApiUrl("/go-api/pm/attention" + query), "listCadixPortfolioAttention"));
  }
  return attentionOf(client_->get(
      tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(*projectId) + "/attention" + query),
      "listCadixProjectAttention"));
}

}  // namespace cadix
