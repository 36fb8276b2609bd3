/*
 * Reads, creates, changes and deletes issues over HTTP by two routes: CadixIssueApi works under
 * one project's path, while the free functions use a path that needs only the issue id. Each
 * request starts on the shared client, and its pending response is wrapped by a reader: writes
 * pass through acceptedWrite first, then a coroutine here or emptyReply finishes the answer.
 * issueUpdateBody builds the set/remove body, and updateNamesAnyOf looks into one half of it.
 */
#include "hub/src/cadix_issue_api.h"

#include <algorithm>
#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;
using tessarel::LineItem;

platform::Future<IssueReply> issueOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  Json json = tessarel::replyObject(response, "issue");
  // The record is built while json is still whole; json is moved into the reply only afterwards,
  // because a moved-from value would leave fromJson nothing dependable to read.
  auto issue = std::make_shared<LineItem>(LineItem::fromJson(json));
  co_return IssueReply{std::move(issue), std::move(json)};
}

// An empty body is an issue the backend does not have: no issue, rather than a failure.
platform::Future<IssueReply> issueOrNoneOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  // This test must come before replyObject, which expects an object. Callers have to check issue
  // for null before using it.
  if (!response.json()) co_return IssueReply{nullptr, Json()};
  Json json = tessarel::replyObject(response, "issue");
  auto issue = std::make_shared<LineItem>(LineItem::fromJson(json));
  co_return IssueReply{std::move(issue), std::move(json)};
}

platform::Future<std::vector<std::shared_ptr<LineItem>>> issuesOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return tessarel::decodeStrictList<LineItem>(tessarel::replyArray(response, "issues"), "issue");
}

}  // namespace

// A set of {"status": "x"} with no remove gives {"set": {"status": "x"}}; two absent halves give
// {}. A half that is present but empty is still written.
Json issueUpdateBody(std::optional<Json> set, std::optional<Json> remove) {
  Json body = Json::object();
  if (set) body["set"] = std::move(*set);
  if (remove) body["remove"] = std::move(*remove);
  return body;
}

// Looks at top-level member names and not at their values, so {"status": null} still names
// "status". An absent half, one that is not an object, or an empty key list gives false.
bool updateNamesAnyOf(const std::optional<Json>& half, std::span<const std::string_view> keys) {
  if (!half || !half->is_object()) return false;
  return std::ranges::any_of(keys, [&half](std::string_view key) { return half->contains(key); });
}

CadixIssueApi::CadixIssueApi(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId)
    : client_(std::move(client)), projectId_(std::move(projectId)) {}

// The tail is not encoded here: "" addresses the whole list, and a caller adding an id supplies
// the slash and encodes the id itself.
std::string CadixIssueApi::issuesUrl(const std::string& tail) const {
  return tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId_) + "/issues" + tail);
}

platform::Future<std::vector<std::shared_ptr<LineItem>>> CadixIssueApi::list() const {
  return issuesOf(client_->get(issuesUrl(""), "listPMIssues"));
}

// Sends the same request as list(); only the operation name tells the two apart.
platform::Future<std::vector<std::shared_ptr<LineItem>>> CadixIssueApi::listForDayRail() const {
  return issuesOf(client_->get(issuesUrl(""), "listPMProjectIssuesForDayRail"));
}

platform::Future<IssueReply> CadixIssueApi::create(Json body) const {
  return issueOf(acceptedWrite(client_->post(issuesUrl(""), std::move(body), "createPMIssue")));
}

// The body goes out unchecked and unwrapped, so the caller brings it in the form issueUpdateBody
// makes.
platform::Future<IssueReply> CadixIssueApi::update(std::string issueId, Json body, std::string operationName) const {
  return issueOf(acceptedWrite(
      client_->put(issuesUrl("/" + platform::encodePathSegment(issueId)), std::move(operationName), std::move(body))));
}

platform::Future<void> CadixIssueApi::remove(std::string issueId) const {
  return tessarel::emptyReply(acceptedWrite(
      client_->delete_(issuesUrl("/" + platform::encodePathSegment(issueId)), std::nullopt, "deletePMIssue")));
}

platform::Future<IssueReply> fetchIssueDetail(std::shared_ptr<tessarel::HttpClientWrapper> client,
                                              std::string issueId) {
  return issueOrNoneOf(
      client->get(tessarel::goApiUrl("/go-api/pm/issues/" + platform::encodePathSegment(issueId)), "getPMIssueDetail"));
}

// Read by issueOf, so a successful result has a non-null issue, unlike one from fetchIssueDetail.
platform::Future<IssueReply> updateIssueDetail(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId,
                                               Json body, std::string operationName) {
  return issueOf(
      acceptedWrite(client->put(tessarel::goApiUrl("/go-api/pm/issues/" + platform::encodePathSegment(issueId)),
                                std::move(operationName), std::move(body))));
}

// Covers a single issue: a selection of three means three calls with three futures, and one may
// fail after another has succeeded.
platform::Future<void> batchDeleteIssue(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId) {
  return tessarel::emptyReply(
      acceptedWrite(client->delete_(tessarel::goApiUrl("/go-api/pm/issues/" + platform::encodePathSegment(issueId)),
                                    std::nullopt, "batchDeletePMIssue")));
}

platform::Future<void> batchUpdateIssueStatus(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId,
                                              std::string statusWireValue) {
  return tessarel::emptyReply(acceptedWrite(
      client->put(tessarel::goApiUrl("/go-api/pm/issues/" + platform::encodePathSegment(issueId)),
                  "batchUpdatePMIssueStatus", issueUpdateBody(Json{{"status", statusWireValue}}, std::nullopt))));
}

}  // namespace cadix
