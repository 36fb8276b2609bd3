/*
 * Sends the proposal calls: one read and two writes. The read goes straight to a lenient list
 * decoder, while decide and undo first pass through acceptedWrite, so a refusal inside a 2xx
 * reaches the caller as an error and not as a reply.
 */
#include "hub/src/cadix_proposals_api.h"

#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::HttpResponse;
using tessarel::Json;

// The tail is added unencoded, so it must be a fixed path part with its leading slash, such as
// "/decision".
std::string proposalUrl(const std::string& proposalId, std::string_view tail) {
  return tessarel::goApiUrl("/go-api/pm/proposals/" + platform::encodePathSegment(proposalId) + std::string(tail));
}

// Callers use the reply only as a success: anything but an object reads as an empty one.
Future<Json> decisionReply(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  std::optional<Json> body = response.json();
  // An array, a string or null becomes {}, so a caller can look up keys without checking the
  // shape.
  if (!body || !body->is_object()) co_return Json::object();
  co_return std::move(*body);
}

void putIfNotEmpty(Json& body, const char* key, const std::string& text) {
  if (!text.empty()) body[key] = text;
}

}  // namespace

// Unset texts leave their key out and are not sent as "": with only scope "PROJECT" filled in, the
// body holds just "gesture" and "scope".
Json ProposalDecisionInput::toJson(ProposalGesture gesture) const {
  Json body = Json::object();
  body["gesture"] = std::string(wireValue(gesture));
  putIfNotEmpty(body, "adjustedValue", adjustedValue);
  putIfNotEmpty(body, "premiseText", premiseText);
  putIfNotEmpty(body, "structuredPremise", structuredPremise);
  putIfNotEmpty(body, "scope", scope);
  if (overrideExpiresAt) body["overrideExpiresAt"] = overrideExpiresAt->toIso8601Utc();
  putIfNotEmpty(body, "releaseCondition", releaseCondition);
  return body;
}

CadixProposalsApi::CadixProposalsApi(std::shared_ptr<tessarel::HttpClientWrapper> client)
    : client_(std::move(client)) {}

Future<std::vector<Proposal>> CadixProposalsApi::listProposals(std::string projectId) const {
  return tessarel::lenientListReply<Proposal>(
      client_->get(tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + "/proposals"),
                   "getCadixProjectProposals"));
}

Future<Json> CadixProposalsApi::decide(std::string proposalId, ProposalGesture gesture,
                                       ProposalDecisionInput input) const {
  return decisionReply(acceptedWrite(
      client_->post(proposalUrl(proposalId, "/decision"), input.toJson(gesture), "createCadixProposalDecision")));
}

Future<void> CadixProposalsApi::undo(std::string proposalId) const {
  return tessarel::emptyReply(
      acceptedWrite(client_->post(proposalUrl(proposalId, "/undo"), std::nullopt, "undoCadixProposalDecision")));
}

}  // namespace cadix
