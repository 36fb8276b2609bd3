/*
 * Lists, creates, links and removes file attachments of issues and daily logs over HTTP. Each
 * method builds its URL from the owner kind and id, starts the request and hands the pending reply
 * to a helper that decodes or discards it. Writes pass through acceptedWrite first, while the list
 * reads go straight to decoding.
 */
#include "hub/src/cadix_attachment_api.h"

#include <optional>
#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment_file.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::AssessmentFile;
using tessarel::Json;
using File = CadixAttachmentApi::File;

// `owner` goes into the path as it stands, so it must be a literal path segment such as "issues";
// only `id` is encoded. Owner "issues" with id "42" gives "/go-api/pm/issues/42/attachments".
std::string attachmentsUrl(const char* owner, const std::string& id) {
  return tessarel::goApiUrl(std::string("/go-api/pm/") + owner + "/" + platform::encodePathSegment(id) +
                            "/attachments");
}

// The pending request is taken by value, so the coroutine's own frame holds it until the reply
// arrives. The helper uses nothing of the API object, which therefore need not outlive the call.
platform::Future<std::vector<File>> filesOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return tessarel::decodeStrictList<AssessmentFile>(tessarel::replyArray(response, "attachments"), "attachment");
}

// Expects one object rather than an array; a failure of the request is rethrown by the co_await
// before any decoding starts.
platform::Future<File> fileOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  co_return std::make_shared<AssessmentFile>(AssessmentFile::fromJson(tessarel::replyObject(response, "attachment")));
}

}  // namespace

CadixAttachmentApi::CadixAttachmentApi(std::shared_ptr<tessarel::HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<std::vector<File>> CadixAttachmentApi::listForIssue(std::string issueId) const {
  return filesOf(client_->get(attachmentsUrl("issues", issueId), "listPMIssueAttachments"));
}

platform::Future<File> CadixAttachmentApi::createForIssue(std::string issueId, Json body,
                                                          std::string operationName) const {
  return fileOf(
      acceptedWrite(client_->post(attachmentsUrl("issues", issueId), std::move(body), std::move(operationName))));
}

platform::Future<void> CadixAttachmentApi::attachExisting(std::string issueId, std::vector<std::string> fileIds) const {
  Json body = Json::object();
  // The ids become a JSON array in the caller's order. Nothing is filtered here: duplicates are
  // sent as given, and an empty list still makes a request.
  body["assessmentFileIds"] = std::move(fileIds);
  return tessarel::emptyReply(acceptedWrite(
      client_->post(attachmentsUrl("issues", issueId) + "/attach", std::move(body), "attachExistingPMIssueFiles")));
}

platform::Future<void> CadixAttachmentApi::removeFromIssue(std::string issueId, std::string fileId) const {
  // The file id is a segment of its own after "/attachments/" and is encoded separately, so a
  // slash inside it cannot add a path level.
  return tessarel::emptyReply(
      acceptedWrite(client_->delete_(attachmentsUrl("issues", issueId) + "/" + platform::encodePathSegment(fileId),
                                     std::nullopt, "deletePMIssueAttachment")));
}

platform::Future<std::vector<File>> CadixAttachmentApi::listForDailyLog(std::string dailyLogId) const {
  return filesOf(client_->get(attachmentsUrl("daily-logs", dailyLogId), "listPMDailyLogAttachments"));
}

platform::Future<File> CadixAttachmentApi::createForDailyLog(std::string dailyLogId, Json body) const {
  return fileOf(acceptedWrite(
      client_->post(attachmentsUrl("daily-logs", dailyLogId), std::move(body), "createPMDailyLogAttachment")));
}

platform::Future<void> CadixAttachmentApi::removeFromDailyLog(std::string dailyLogId, std::string fileId) const {
  return tessarel::emptyReply(acceptedWrite(
      client_->delete_(attachmentsUrl("daily-logs", dailyLogId) + "/" + platform::encodePathSegment(fileId),
                       std::nullopt, "deletePMDailyLogAttachment")));
}

}  // namespace cadix
