/*
 * Sends the assessment calls to the backend and decodes their replies. Each method builds a URL,
 * starts the request on the client and passes the pending future by value to a free reply helper
 * that waits and decodes, so nothing here uses the API object once the method has returned. Calls
 * that change something go through unlessRefused on the way, while reads do not, the team list
 * among them although it is a POST.
 */
#include "app/services/api/assessments_api.h"

#include "platform/http/url_encoding.h"
#include "platform/json/json_rules.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// Ties the reply's key to the member. fromJson fills only what is listed here, so a new member of
// the struct stays at its default until it has an entry.
constexpr auto kShareLinkFields = recordFields(field("link", &AssessmentShareLink::link, text));

// Only id is encoded here; rest is appended as it comes. A caller therefore encodes any further id
// itself before putting it into rest, and a query string keeps its "?" and "&".
std::string assessmentUrl(const std::string& id, const std::string& rest = {}) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(id) + rest);
}

// The reply must itself be the array, not an object with the list under a key. A reply without a
// JSON value is reported as "null" in the error, and neither case is taken for an empty list.
platform::Future<std::vector<std::shared_ptr<Assessment>>> strictAssessmentList(
    platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  if (!body || !body->is_array()) throw JsonTypeError("reply", "array", body ? jsonTypeName(*body) : "null");
  co_return decodeStrictList<Assessment>(*body, "reply");
}

// The tender's reads address one assessment under the singular collection name.
std::string tenderAssessmentUrl(const std::string& id, const std::string& rest) {
  return goApiUrl("/go-api/assessment/" + platform::encodePathSegment(id) + rest);
}

// An empty reply object gives a count of 0 and a cost of 0, which compares equal to a default
// LineItemsFingerprint.
platform::Future<LineItemsFingerprint> fingerprintReply(platform::Future<Json> reading) {
  const Json body = co_await reading;
  co_return LineItemsFingerprint{.count = readTruncatedInt(body, "count").value_or(0),
                                 .totalCost = readDouble(body, "totalCost").value_or(0)};
}

// The text decides whether there is a summary at all: without it the HTML payload is dropped too,
// while an empty text that is present still makes a summary.
platform::Future<std::optional<AssessmentSummary>> summaryReply(platform::Future<Json> reading) {
  const Json body = co_await reading;
  const std::optional<std::string> summary = readString(body, "summary");
  if (!summary) co_return std::nullopt;
  AssessmentSummary result{*summary, std::nullopt};
  // A payload that is null or of another type is ignored, so it cannot cost the caller the summary
  // text.
  if (const Json* payload = findValue(body, "htmlRenderPayload"); payload && payload->is_object()) {
    result.htmlRenderPayload = SummaryHtmlRenderPayload::fromJson(*payload);
  }
  co_return result;
}

// The result is ordered by file id, not by the reply. Entries whose text reads as no value are
// skipped, and a reply without "summaries" gives an empty map.
platform::Future<std::map<std::string, std::string>> fileSummariesReply(platform::Future<Json> reading) {
  const Json body = co_await reading;
  std::map<std::string, std::string> summaries;
  // found points into body, so body has to stay a local of this coroutine until the loop is done.
  if (const Json* found = readObject(body, "summaries")) {
    for (const auto& [fileId, text] : found->items()) {
      if (const std::optional<std::string> summary = asString(text, fileId)) summaries[fileId] = *summary;
    }
  }
  co_return summaries;
}

platform::Future<AssessmentSnapshotPage> snapshotPage(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "reply");
  AssessmentSnapshotPage page;
  // The snapshots are decoded before the total because their number is its fallback: three
  // snapshots without "totalCount" give 3.
  page.snapshots = decodeObjectsUnder<Assessment>(reply, "snapshots");
  page.totalCount = readTruncatedInt(reply, "totalCount").value_or(static_cast<std::int64_t>(page.snapshots.size()));
  co_return page;
}

}  // namespace

AssessmentShareLink AssessmentShareLink::fromJson(const Json& object) {
  AssessmentShareLink link;
  readFields<kShareLinkFields>(link, object);
  return link;
}

AssessmentsApi::AssessmentsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::optional<Assessment>> AssessmentsApi::getAssessment(std::string id,
                                                                          platform::CancellationToken cancellation) {
  // The token is the fifth argument of get; the empty braces only fill the places before it, so
  // this call also carries no name, unlike the other requests here.
  return optionalRecordReply<Assessment>(client_->get(assessmentUrl(id), {}, {}, {}, std::move(cancellation)));
}

platform::Future<UserRole> AssessmentsApi::create(Json body) {
  return recordReply<UserRole>(
      unlessRefused(client_->post(goApiUrl("/go-api/assessments/create"), body, "createAssessment")));
}

platform::Future<Assessment> AssessmentsApi::update(std::string id, Json body) {
  return recordReply<Assessment>(unlessRefused(client_->patch(assessmentUrl(id), body, "updateAssessment")));
}

platform::Future<void> AssessmentsApi::delete_(std::string id) {
  return emptyReply(unlessRefused(client_->delete_(assessmentUrl(id), std::nullopt, "deleteAssessment")));
}

platform::Future<std::vector<std::shared_ptr<Assessment>>> AssessmentsApi::getTeamAssessments() {
  // The page window travels in the body and is fixed, so a caller cannot reach past it through
  // this method.
  const Json body{{"first", 200}, {"offset", 0}, {"excludeProjectManagement", true}};
  return strictAssessmentList(client_->post(goApiUrl("/go-api/assessments/team"), body, "getTeamAssessments"));
}

platform::Future<AssessmentSnapshotPage> AssessmentsApi::listSnapshots(std::string id, std::int64_t offset) {
  // An offset of 20 gives "?first=10&offset=20". Both values are integers, so the query needs no
  // encoding.
  const std::string query = "?first=" + std::to_string(kSnapshotPageSize) + "&offset=" + std::to_string(offset);
  return snapshotPage(client_->get(assessmentUrl(id, "/snapshots" + query), "listAssessmentSnapshots"));
}

platform::Future<void> AssessmentsApi::deleteSnapshot(std::string id, std::string snapshotId) {
  return emptyReply(
      unlessRefused(client_->delete_(assessmentUrl(id, "/snapshots/" + platform::encodePathSegment(snapshotId)),
                                     std::nullopt, "deleteAssessmentSnapshot")));
}

platform::Future<AssessmentShareLink> AssessmentsApi::createShareLink(std::string id) {
  return recordReply<AssessmentShareLink>(
      unlessRefused(client_->post(assessmentUrl(id, "/share-link"), std::nullopt, "createAssessmentShareLink")));
}

platform::Future<UserRole> AssessmentsApi::addUserRole(std::string id, Role role, std::string userId) {
  // The user goes out as a nested object, {"user": {"id": ...}, "role": ...}, whereas
  // updateUserRole sends the role alone because its URL already names the record.
  const Json body{{"user", {{"id", userId}}}, {"role", role}};
  return recordReply<UserRole>(
      unlessRefused(client_->post(assessmentUrl(id, "/user-roles"), body, "addAssessmentUserRole")));
}

platform::Future<UserRole> AssessmentsApi::updateUserRole(std::string id, Role role, std::string userRoleId) {
  const Json body{{"role", role}};
  return recordReply<UserRole>(unlessRefused(client_->patch(
      assessmentUrl(id, "/user-roles/" + platform::encodePathSegment(userRoleId)), body, "updateAssessmentUserRole")));
}

// Both ids are plain strings, so swapping them compiles and only yields a wrong path: the
// assessment comes first, the role record second.
platform::Future<void> AssessmentsApi::deleteUserRole(std::string id, std::string userRoleId) {
  return emptyReply(
      unlessRefused(client_->delete_(assessmentUrl(id, "/user-roles/" + platform::encodePathSegment(userRoleId)),
                                     std::nullopt, "deleteAssessmentUserRole")));
}

// Returns the object undecoded, so a reply without content reaches the caller as an empty object
// rather than as an error.
platform::Future<Json> AssessmentsApi::getLineItemsTree(std::string id) {
  return objectReplyOrEmpty(client_->get(assessmentUrl(id, "/line-items-tree"), "getLineItemsTree"));
}

platform::Future<LineItemsFingerprint> AssessmentsApi::getLineItemsFingerprint(std::string id) {
  return fingerprintReply(
      objectReplyOrEmpty(client_->get(assessmentUrl(id, "/line-items-fingerprint"), "getLineItemsFingerprint")));
}

// Built on the singular path, as getFileSummaries is; the line item reads above use the plural
// one, so the two URL helpers are not interchangeable.
platform::Future<std::optional<AssessmentSummary>> AssessmentsApi::getSummary(
    std::string id, platform::CancellationToken cancellation) {
  return summaryReply(objectReplyOrEmpty(
      client_->get(tenderAssessmentUrl(id, "/summary"), "getAssessmentSummary", {}, {}, std::move(cancellation))));
}

platform::Future<std::map<std::string, std::string>> AssessmentsApi::getFileSummaries(
    std::string id, platform::CancellationToken cancellation) {
  return fileSummariesReply(objectReplyOrEmpty(
      client_->get(tenderAssessmentUrl(id, "/file-summaries"), "getFileSummaries", {}, {}, std::move(cancellation))));
}

}  // namespace tessarel
