/*
 * Reads and changes the files of one project over HTTP and flattens the list reply into labelled
 * rows. list() hands its GET to rowsOf, which awaits it and passes the object to
 * projectFileRowsOf; the append helpers then add to one shared vector, so their call order is the
 * row order. Both writes pass through acceptedWrite before their reply is interpreted. The
 * awaiting helpers are free functions and never touch the API object.
 */
#include "hub/src/cadix_project_files_api.h"

#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/storage/file_upload_service.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;

// The array under `key`; none when absent or null, a JsonTypeError for anything else.
const Json* listUnder(const Json& object, std::string_view key) { return tessarel::readArray(object, key); }

template <class T>
std::vector<std::shared_ptr<T>> strictUnder(const Json& object, std::string_view key, std::string_view what) {
  const Json* array = listUnder(object, key);
  return array ? tessarel::decodeStrictList<T>(*array, what) : std::vector<std::shared_ptr<T>>{};
}

void appendProjectRows(std::vector<ProjectFileEntry>& rows, std::vector<ProjectFile> files,
                       const std::string& projectId) {
  for (ProjectFile& file : files) {
    rows.push_back(ProjectFileEntry{.file = std::move(file),
                                    .groupLabel = "Project",
                                    .lineItem = nullptr,
                                    .ownerKind = ProjectFileOwnerKind::project,
                                    .ownerId = projectId});
  }
}

// Label and id are read once and shared by the log's rows. A log without files adds no row, and
// one without an id still adds its files, with ownerId left empty.
void appendDailyLogRows(std::vector<ProjectFileEntry>& rows, const Json& log) {
  const Json& object = tessarel::expectObject(log, "daily log");
  const std::string label = dailyLogGroupLabel(tessarel::findValue(object, "loggedAt"));
  const std::optional<std::string> id = tessarel::readString(object, "id");
  for (auto& file : strictUnder<tessarel::AssessmentFile>(object, "files", "daily log file")) {
    rows.push_back(ProjectFileEntry{.file = std::move(file),
                                    .groupLabel = label,
                                    .lineItem = nullptr,
                                    .ownerKind = ProjectFileOwnerKind::dailyLog,
                                    .ownerId = id});
  }
}

// projectId is a copy because the coroutine goes on after list() has returned; a reference to the
// member could dangle once the API object is gone.
platform::Future<std::vector<ProjectFileEntry>> rowsOf(platform::Future<tessarel::HttpResponse> sending,
                                                       std::string projectId) {
  const tessarel::HttpResponse response = co_await sending;
  co_return projectFileRowsOf(tessarel::replyObject(response, "project files"), projectId);
}

platform::Future<std::optional<std::string>> registeredIdOf(platform::Future<Json> replying) {
  const Json reply = co_await replying;
  if (std::optional<std::string> id = tessarel::readString(reply, "id")) co_return id;
  co_return tessarel::readString(reply, "uid");
}

}  // namespace

Json projectFileRegisterBody(const tessarel::UploadedFileData& data) {
  Json body = data.registrationBody();
  // Set after the registration body is built, so it replaces an "isImage" already there. The
  // prefix test is case-sensitive: "image/png" gives true, "application/pdf" and an empty type
  // give false.
  body["isImage"] = data.contentType.starts_with("image/");
  return body;
}

// Files and images are gathered in one list first because both belong to the project: 2 files and
// 1 image become rows 0 to 2, before any issue or log row. The rows stay local until the end, so a
// throw midway leaves the caller with none.
std::vector<ProjectFileEntry> projectFileRowsOf(const Json& reply, const std::string& projectId) {
  const Json& object = tessarel::expectObject(reply, "project files");
  std::vector<ProjectFileEntry> rows;
  std::vector<ProjectFile> own;
  for (auto& file : strictUnder<tessarel::AssessmentFile>(object, "files", "project file")) own.emplace_back(file);
  for (auto& image : strictUnder<tessarel::AssessmentImage>(object, "images", "project image")) own.emplace_back(image);
  appendProjectRows(rows, std::move(own), projectId);
  for (const auto& issue : strictUnder<tessarel::LineItem>(object, "lineItems", "issue")) appendTaskRows(rows, issue);
  if (const Json* logs = listUnder(object, "dailyLogs")) {
    for (const Json& log : *logs) appendDailyLogRows(rows, log);
  }
  return rows;
}

CadixProjectFilesApi::CadixProjectFilesApi(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId)
    : client_(std::move(client)), projectId_(std::move(projectId)) {}

// attachExisting appends "/attach" to this, so it must end without a slash or query.
std::string CadixProjectFilesApi::filesUrl() const {
  return tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId_) + "/files");
}

platform::Future<std::vector<ProjectFileEntry>> CadixProjectFilesApi::list() const {
  return rowsOf(client_->get(filesUrl(), "listPMProjectFiles"), projectId_);
}

platform::Future<std::optional<std::string>> CadixProjectFilesApi::registerFile(Json body) const {
  // The refusal check comes first: read directly, a refused 2xx would look like a registration
  // that returned no id.
  return registeredIdOf(
      tessarel::objectReplyOrEmpty(acceptedWrite(client_->post(filesUrl(), std::move(body), "createPMProjectFile"))));
}

platform::Future<void> CadixProjectFilesApi::attachExisting(std::vector<std::string> fileIds) const {
  Json body = Json::object();
  body["assessmentFileIds"] = std::move(fileIds);
  return tessarel::emptyReply(
      acceptedWrite(client_->post(filesUrl() + "/attach", std::move(body), "attachExistingPMProjectFiles")));
}

}  // namespace cadix
