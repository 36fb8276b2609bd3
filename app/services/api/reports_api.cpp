/*
 * Sends the report requests and shapes their replies. Most methods build a URL and perhaps a JSON
 * body, start the call and let a shared reply helper decode it. Conversion, the PDF and render
 * payloads need more than that and run through coroutines in the unnamed namespace, which take
 * their arguments by value so that they outlive the ReportsApi that started them. Sharing is
 * delegated to a ShareLinksApi built for each call.
 */
#include "app/services/api/reports_api.h"

#include <glib.h>

#include <algorithm>

#include "platform/http/argument_error.h"
#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "platform/json/json_rules.h"
#include "platform/state/state_error.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Only "link" is bound to a member; the checked entries have their type verified and their value
// dropped.
constexpr auto kShareLinkFields = recordFields(checked("shareRef", text), checked("type", text),
                                               checked("authMode", text), field("link", &ReportShareLink::link, text));

// Encodes the id only. Ids placed inside `rest` must be encoded by the caller, as detachFile and
// the user role calls do.
std::string reportUrl(const std::string& reportId, const std::string& rest = {}) {
  return goApiUrl("/go-api/reports/" + platform::encodePathSegment(reportId) + rest);
}

// Wraps each id in an object: "a", "b" becomes [{"id":"a"},{"id":"b"}]. Starting from
// Json::array() makes an empty input an empty list instead of null.
Json idObjects(const std::vector<std::string>& ids) {
  Json list = Json::array();
  for (const std::string& id : ids) list.push_back(Json{{"id", id}});
  return list;
}

// Shared by getReport and the re-read after a conversion, which passes no token and so cannot be
// cancelled through one.
platform::Future<std::optional<Report>> fetchReport(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                                    platform::CancellationToken cancellation = {}) {
  return optionalRecordReply<Report>(client->get(reportUrl(reportId), {}, {}, {}, std::move(cancellation)));
}

// Two requests in sequence: the conversion, then a fresh read that supplies the result. The client
// is held by value because the coroutine still needs it after the first suspension, when the
// ReportsApi may be gone.
platform::Future<Report> convert(std::shared_ptr<HttpClientWrapper> client, std::string reportId) {
  platform::Future<HttpResponse> converting =
      client->post(reportUrl(reportId, "/convert-format"), std::nullopt, "convertReportFormat", RetryConfig{},
                   ReportsApi::kConvertTimeout);
  const HttpResponse response = co_await converting;
  const std::optional<Json> reply = response.json();
  // Only the shape of the conversion reply is checked; its content is not used, as the report
  // comes from the re-read.
  if (!reply || !reply->is_object()) throw FormatError("Convert response must be an object");
  platform::Future<std::optional<Report>> rereading = fetchReport(client, reportId);
  std::optional<Report> report = co_await rereading;
  // An empty read is a normal answer for getReport, but here it is an error, since the conversion
  // was just answered for this id.
  if (!report) throw platform::StateError("Report " + reportId + " disappeared during conversion");
  // A successful reply alone does not count as converted: the stored format has to be HTML, so
  // callers never receive a report in another format.
  if (report->contentFormat != ContentFormat::html)
    throw platform::StateError("Report " + reportId + " was not converted");
  co_return std::move(*report);
}

// The bytes are passed on without a look at their content; the name comes from a header and falls
// back to the default when that is missing or unusable.
platform::Future<ReportPdfDownload> pdfReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return ReportPdfDownload{response.bodyBytes(), reportPdfFileName(response.header("x-report-file-name"))};
}

// Common end of the signed-in and the public payload call. The object check comes first so that an
// empty or non-object reply gives this message and not one from fromJson.
platform::Future<ReportRenderPayload> renderPayloadReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> reply = response.json();
  if (!reply || !reply->is_object()) throw FormatError("HTML render payload must be an object");
  co_return ReportRenderPayload::fromJson(*reply);
}

}  // namespace

ReportShareLink ReportShareLink::fromJson(const Json& object) {
  ReportShareLink link;
  readFields<kShareLinkFields>(link, expectObject(object, "ReportShareLink"));
  return link;
}

// The steps depend on their order. For " docs/2024\Q1.pdf " the trim removes the outer blanks, the
// cut after the last separator of either kind leaves "Q1.pdf", and the later steps change nothing.
// A name ending in a separator, such as "docs/", becomes empty and gives the default.
std::string reportPdfFileName(const std::optional<std::string>& header) {
  const std::string headerText = header.value_or("");
  std::string name(trimText(headerText));
  const std::size_t separator = name.find_last_of("/\\");
  if (separator != std::string::npos) name.erase(0, separator + 1);
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
  // negative and count as below 0x20, so accented names would lose characters.
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  // Removing control characters can expose blanks that the first trim could not reach, so the name
  // is trimmed again.
  name = std::string(trimText(name));
  // Checked last, because the removal above can produce these names: a dot, a control character
  // and a dot end up as "..".
  return name.empty() || name == "." || name == ".." ? ReportPdfDownload::kDefaultFileName : name;
}

ReportsApi::ReportsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<Report>>> ReportsApi::listAssessmentReports(std::string assessmentId) {
  const std::string url = goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/reports");
  return listReplyUnder<Report>(client_->get(url, "listAssessmentReports"), "reports");
}

// Uses the general report listing but takes its "userRoles" list, so the result is roles rather
// than reports. The page is fixed by the query, and there is no way to ask for the next one.
platform::Future<std::vector<std::shared_ptr<UserRole>>> ReportsApi::listCurrentUserReportRoles() {
  return listReplyUnder<UserRole>(
      client_->get(goApiUrl("/go-api/reports?first=20&offset=0"), "listCurrentUserReportRoles"), "userRoles");
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> ReportsApi::listTeamReportRoles() {
  return listReplyUnder<UserRole>(
      client_->get(goApiUrl("/go-api/reports/team?first=100&offset=0"), "listTeamReportRoles"), "userRoles");
}

platform::Future<std::optional<Report>> ReportsApi::getReport(std::string reportId,
                                                              platform::CancellationToken cancellation) {
  return fetchReport(client_, std::move(reportId), std::move(cancellation));
}

// The presence of the id, not its content, picks the endpoint. The body is sent as given in both
// cases; the assessment appears only in the path.
platform::Future<Report> ReportsApi::createReport(Json body, std::optional<std::string> assessmentId) {
  if (assessmentId) {
    const std::string url = goApiUrl("/go-api/assessments/" + platform::encodePathSegment(*assessmentId) + "/reports");
    return recordReply<Report>(client_->post(url, std::move(body), "createAssessmentReport"));
  }
  return recordReply<Report>(client_->post(goApiUrl("/go-api/reports"), std::move(body), "createReport"));
}

platform::Future<Report> ReportsApi::updateReport(std::string reportId, Json fields,
                                                  std::optional<std::string> brandLogoId) {
  // Replaces a "brandLogoId" already in `fields`. An empty id is still sent as "", while no value
  // leaves `fields` as it came. `fields` is this method's own copy, so the caller's object stays
  // untouched.
  if (brandLogoId) fields["brandLogoId"] = *brandLogoId;
  return recordReply<Report>(client_->patch(reportUrl(reportId), std::move(fields)));
}

platform::Future<void> ReportsApi::deleteReport(std::string reportId) {
  return emptyReply(client_->delete_(reportUrl(reportId)));
}

platform::Future<Report> ReportsApi::convertToNewFormat(std::string reportId) {
  return convert(client_, std::move(reportId));
}

// The PDF has its own time limit of 240 seconds, twice that of a conversion.
platform::Future<ReportPdfDownload> ReportsApi::downloadReportPdf(std::string reportId) {
  return pdfReply(client_->get(reportUrl(reportId, "/pdf"), "downloadReportPdf", RetryConfig{}, kPdfTimeout));
}

platform::Future<Report> ReportsApi::attachUploadedFiles(std::string reportId, std::vector<std::string> fileIds,
                                                         std::vector<std::string> imageIds) {
  Json body = Json::object();
  body["files"] = idObjects(fileIds);
  body["images"] = idObjects(imageIds);
  return recordReply<Report>(client_->post(reportUrl(reportId, "/files"), std::move(body), "attachReportFiles"));
}

// Sends the ids as plain strings, unlike attachUploadedFiles, which wraps each in an object. The
// reply carries no report, so a caller that shows the attachments has to read the report again.
platform::Future<void> ReportsApi::attachExistingFiles(std::string reportId,
                                                       std::vector<std::string> assessmentFileIds) {
  Json body = Json::object();
  body["assessmentFileIds"] = assessmentFileIds;
  return emptyReply(client_->post(reportUrl(reportId, "/files/attach"), std::move(body), "attachExistingReportFiles"));
}

// The file id is encoded separately, before it joins the path, so that it stays one segment behind
// "/files/".
platform::Future<Report> ReportsApi::detachFile(std::string reportId, std::string fileId) {
  return recordReply<Report>(client_->delete_(reportUrl(reportId, "/files/" + platform::encodePathSegment(fileId)),
                                              std::nullopt, "detachReportFile"));
}

platform::Future<Report> ReportsApi::attachReportAssessment(std::string reportId, std::string assessmentId) {
  Json body = Json::object();
  body["assessment"] = Json{{"id", assessmentId}};
  return recordReply<Report>(
      client_->post(reportUrl(reportId, "/assessment"), std::move(body), "attachReportAssessment"));
}

platform::Future<Report> ReportsApi::detachReportAssessment(std::string reportId) {
  return recordReply<Report>(
      client_->delete_(reportUrl(reportId, "/assessment"), std::nullopt, "detachReportAssessment"));
}

// The two choices are independent: each key is sent only when its value is given, both may go
// together, and neither leaves an empty object as the body.
platform::Future<Report> ReportsApi::applyStartingPoint(std::string reportId, std::optional<std::string> styleName,
                                                        std::optional<std::string> templateId) {
  Json body = Json::object();
  if (templateId) body["templateId"] = *templateId;
  if (styleName) body["reportStyle"] = *styleName;
  return recordReply<Report>(
      client_->post(reportUrl(reportId, "/starting-point"), std::move(body), "applyReportStartingPoint"));
}

platform::Future<std::vector<std::shared_ptr<ReportStyle>>> ReportsApi::listReportStyles() {
  return listReplyUnder<ReportStyle>(client_->get(goApiUrl("/go-api/reports/report-styles"), "listReportStyles"),
                                     "styles");
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> ReportsApi::listReportUserRoles(std::string reportId) {
  return listReplyUnder<UserRole>(client_->get(reportUrl(reportId, "/user-roles"), "listReportUserRoles"), "userRoles");
}

// Names the user by id inside a "user" object. The UserRole that comes back is the entry whose own
// id the update and delete calls take.
platform::Future<UserRole> ReportsApi::addReportUserRole(std::string reportId, std::string userId, Role role) {
  Json body = Json::object();
  body["user"] = Json{{"id", userId}};
  body["role"] = std::string(role.toJson());
  return recordReply<UserRole>(client_->post(reportUrl(reportId, "/user-roles"), std::move(body), "addReportUserRole"));
}

// `userRoleId` is the id of the role entry, not of the user, and only the role can be changed.
platform::Future<UserRole> ReportsApi::updateReportUserRole(std::string reportId, std::string userRoleId, Role role) {
  Json body = Json::object();
  body["role"] = std::string(role.toJson());
  return recordReply<UserRole>(
      client_->patch(reportUrl(reportId, "/user-roles/" + platform::encodePathSegment(userRoleId)), std::move(body),
                     "updateReportUserRole"));
}

platform::Future<void> ReportsApi::deleteReportUserRole(std::string reportId, std::string userRoleId) {
  return emptyReply(client_->delete_(reportUrl(reportId, "/user-roles/" + platform::encodePathSegment(userRoleId)),
                                     std::nullopt, "deleteReportUserRole"));
}

platform::Future<void> ReportsApi::shareByEmail(std::string reportId, std::string toEmail, std::string message,
                                                ShareLinkMode mode) {
  return shares().shareByEmail(std::move(reportId), std::move(toEmail), std::move(message), mode);
}

// The template argument decides the decoder, here ReportShareLink::fromJson, which keeps just the
// link.
platform::Future<ReportShareLink> ReportsApi::createShareLink(std::string reportId) {
  return shares().createShareLink<ReportShareLink>(std::move(reportId));
}

platform::Future<ReportShareLink> ReportsApi::createPublicShareLink(std::string reportId) {
  return shares().createPublicShareLink<ReportShareLink>(std::move(reportId));
}

platform::Future<PublicShareLinkState> ReportsApi::getPublicShareLink(std::string reportId) {
  return shares().getPublicShareLink(std::move(reportId));
}

platform::Future<void> ReportsApi::revokePublicShareLink(std::string reportId) {
  return shares().revokePublicShareLink(std::move(reportId));
}

// Built anew for each call, sharing the client. The resource needs its trailing slash because the
// id is appended directly, and "Report" becomes part of the operation names.
ShareLinksApi ReportsApi::shares() const { return ShareLinksApi(client_, "/go-api/reports/", "Report"); }

platform::Future<ReportRenderPayload> ReportsApi::getHtmlRenderPayload(std::string reportId) {
  return renderPayloadReply(client_->get(reportUrl(reportId, "/render-payload"), "getHtmlReportRenderPayload"));
}

// Static, since it needs no client. A blank token gives a failed future instead of a throw, so
// callers meet this error where they meet those of the request. The error carries the token as it
// was passed, before trimming.
platform::Future<ReportRenderPayload> ReportsApi::getPublicRenderPayload(std::string token) {
  const std::string shareToken = std::string(trimText(token));
  if (shareToken.empty()) {
    return platform::Future<ReportRenderPayload>::failed(
        std::make_exception_ptr(platform::ArgumentError(token, "token", "must not be empty")));
  }
  const std::string url =
      goApiUrl("/go-api/public/reports/" + platform::encodePathSegment(shareToken) + "/render-payload");
  return renderPayloadReply(sendPublicGet(url));
}

}  // namespace tessarel
