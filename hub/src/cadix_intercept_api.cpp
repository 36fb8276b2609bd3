/*
 * Turns each call on a project's automation dials, hold points and overrides into one HTTP request
 * and a future of the decoded reply. Reads pass the client's future straight to lenientListReply.
 * Writes pass it through acceptedWrite first and then to emptyReply, interceptCreatedId or
 * requeuedReply, depending on what the caller gets back. The shared client is the only state, and
 * no call here depends on an earlier one.
 */
#include "hub/src/cadix_intercept_api.h"

#include <utility>

#include "hub/models/proposals/cadix_intercept_format.h"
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

// Encodes the project id but appends the tail as it stands, so the tail must start with a slash
// and have any id in it already encoded. Project "a/b" with "/overrides" gives the path
// "/go-api/pm/projects/a%2Fb/overrides".
std::string interceptUrl(const std::string& projectId, std::string_view tail) {
  return tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId) + std::string(tail));
}

// The id is encoded here because interceptUrl leaves its tail alone: "/hold-points" and "h1" make
// the tail "/hold-points/h1/release".
std::string interceptReleaseUrl(const std::string& projectId, std::string_view list, const std::string& id) {
  return interceptUrl(projectId, std::string(list) + "/" + platform::encodePathSegment(id) + "/release");
}

// Takes the future by value so that the coroutine's frame owns it across the co_await. An empty
// result means that the reply arrived without a usable id; a failed request surfaces as an error
// instead.
Future<std::string> interceptCreatedId(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  if (!body || !body->is_object()) co_return std::string();
  const Json* id = tessarel::findValue(*body, "id");
  if (!id) co_return std::string();
  // A string id comes back bare, since dump() would put quotes round it; another type becomes its
  // JSON text, so the number 42 gives "42".
  co_return id->is_string() ? id->get<std::string>() : id->dump();
}

// The parsed body is handed on as an optional, so requeuedCount decides what an empty reply counts
// as.
Future<std::int64_t> requeuedReply(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return requeuedCount(response.json());
}

}  // namespace

CadixInterceptApi::CadixInterceptApi(std::shared_ptr<tessarel::HttpClientWrapper> client)
    : client_(std::move(client)) {}

Future<std::vector<CadixAutomationDial>> CadixInterceptApi::automationDials(std::string projectId) const {
  return tessarel::lenientListReply<CadixAutomationDial>(
      client_->get(interceptUrl(projectId, "/automation"), "getCadixProjectAutomation"));
}

Future<std::vector<CadixHoldPoint>> CadixInterceptApi::holdPoints(std::string projectId) const {
  return tessarel::lenientListReply<CadixHoldPoint>(
      client_->get(interceptUrl(projectId, "/hold-points"), "getCadixProjectHoldPoints"));
}

Future<std::vector<CadixOverride>> CadixInterceptApi::overrides(std::string projectId) const {
  return tessarel::lenientListReply<CadixOverride>(
      client_->get(interceptUrl(projectId, "/overrides"), "getCadixProjectOverrides"));
}

Future<void> CadixInterceptApi::putAutomationDial(std::string projectId, std::string jobKey, CadixAutomationLevel level,
                                                  std::int64_t limitCents) const {
  Json body = Json::object();
  body["jobKey"] = std::move(jobKey);
  body["level"] = std::string(wireValue(level));
  body["limitCents"] = limitCents;
  // The client's put takes the operation name before the body, while its post takes the body
  // first; keep this in mind when copying a call.
  return tessarel::emptyReply(acceptedWrite(
      client_->put(interceptUrl(projectId, "/automation"), "updateCadixAutomationDial", std::move(body))));
}

Future<std::string> CadixInterceptApi::createHoldPoint(std::string projectId, std::string subjectType,
                                                       std::string subjectKey, std::string reason) const {
  Json body = Json::object();
  body["subjectType"] = std::move(subjectType);
  body["subjectKey"] = std::move(subjectKey);
  body["reason"] = std::move(reason);
  return interceptCreatedId(acceptedWrite(
      client_->post(interceptUrl(projectId, "/hold-points"), std::move(body), "createCadixProjectHoldPoint")));
}

Future<std::int64_t> CadixInterceptApi::releaseHoldPoint(std::string projectId, std::string holdPointId) const {
  return requeuedReply(acceptedWrite(client_->post(interceptReleaseUrl(projectId, "/hold-points", holdPointId),
                                                   Json::object(), "releaseCadixProjectHoldPoint")));
}

Future<std::string> CadixInterceptApi::createProjectOverride(std::string projectId, std::string premiseText,
                                                             std::string structuredPremise, std::string scope) const {
  Json body = Json::object();
  body["premiseText"] = std::move(premiseText);
  body["structuredPremise"] = std::move(structuredPremise);
  body["scope"] = std::move(scope);
  return interceptCreatedId(acceptedWrite(
      client_->post(interceptUrl(projectId, "/overrides"), std::move(body), "createCadixProjectOverride")));
}

Future<std::int64_t> CadixInterceptApi::releaseProjectOverride(std::string projectId, std::string overrideId) const {
  return requeuedReply(acceptedWrite(client_->post(interceptReleaseUrl(projectId, "/overrides", overrideId),
                                                   Json::object(), "releaseCadixProjectOverride")));
}

}  // namespace cadix
