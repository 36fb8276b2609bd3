/*
 * Reads and changes the documents of an assessment over REST. Two URL helpers cover paths that
 * start from an assessment and paths that start from a file, and each method passes its pending
 * response to a helper that decodes or discards it. Requests that change something go through
 * unlessRefused first, while the two reads do not.
 */
#include "app/services/api/assessment_files_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"

namespace tessarel {

namespace {

// Only the id is encoded; `rest` is appended as it stands and must already be valid in a URL.
std::string assessmentFilesUrl(const std::string& assessmentId, const std::string& rest = {}) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/files" + rest);
}

std::string fileUrl(const std::string& fileId, const std::string& rest = {}) {
  return goApiUrl("/go-api/assessment-files/" + platform::encodePathSegment(fileId) + rest);
}

// One reply feeds both lists. The result is handed out only after both have been decoded, so an
// exception in either leaves the caller without a half-filled result.
platform::Future<AssessmentFilesData> filesData(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "reply");
  AssessmentFilesData data;
  data.images = decodeObjectsUnder<AssessmentImage>(reply, "images");
  data.files = decodeObjectsUnder<AssessmentFile>(reply, "files");
  co_return data;
}

}  // namespace

AssessmentFilesApi::AssessmentFilesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<AssessmentFilesData> AssessmentFilesApi::listAssessmentFiles(std::string assessmentId) {
  return filesData(client_->get(assessmentFilesUrl(assessmentId)));
}

platform::Future<AssessmentFile> AssessmentFilesApi::create(std::string assessmentId, Json body) {
  return recordReply<AssessmentFile>(
      unlessRefused(client_->post(assessmentFilesUrl(assessmentId), body, "createAssessmentFile")));
}

platform::Future<void> AssessmentFilesApi::attachExistingFiles(std::string assessmentId,
                                                               std::vector<std::string> fileIds) {
  Json body = Json::object();
  // Becomes a JSON array in the order of the vector; an empty vector is sent as an empty array.
  body["assessmentFileIds"] = fileIds;
  return emptyReply(
      unlessRefused(client_->post(assessmentFilesUrl(assessmentId, "/attach"), body, "attachExistingAssessmentFiles")));
}

platform::Future<AssessmentFile> AssessmentFilesApi::getFile(std::string fileId) {
  return recordReply<AssessmentFile>(client_->get(fileUrl(fileId), "getAssessmentFile"));
}

platform::Future<AssessmentFile> AssessmentFilesApi::updateThumbnail(std::string fileId, std::string thumbnailId) {
  Json body = Json::object();
  // The inner object is created by the index access: id "t1" gives {"thumbnail": {"id": "t1"}}.
  body["thumbnail"]["id"] = thumbnailId;
  return recordReply<AssessmentFile>(
      unlessRefused(client_->patch(fileUrl(fileId, "/thumbnail"), body, "updateAssessmentFileThumbnail")));
}

platform::Future<void> AssessmentFilesApi::deleteFile(std::string assessmentId, std::string fileId) {
  // This path uses the singular words "assessment" and "file", so neither URL helper fits: ids
  // "a1" and "f1" give "/go-api/assessment/a1/file/f1".
  return emptyReply(
      unlessRefused(client_->delete_(goApiUrl("/go-api/assessment/" + platform::encodePathSegment(assessmentId) +
                                              "/file/" + platform::encodePathSegment(fileId)),
                                     std::nullopt, "deleteFile")));
}

}  // namespace tessarel
