#include "shared/src/storage/user_files_api.h"

#include <utility>

#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/url_encoding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_rest.h"

namespace tessarel {
namespace {

using platform::Future;
using namespace std::chrono_literals;

constexpr RetryConfig kListRetry{.maxAttempts = 2, .initialDelay = 1s, .backoffMultiplier = 2.0, .maxDelay = 30s};
constexpr std::chrono::milliseconds kListTimeout = 15s;

Future<AssessmentFileList> fetchList(std::shared_ptr<HttpClientWrapper> client, std::string path,
                                     std::string operationName, std::string listKey) {
  Future<HttpResponse> getting = client->get(recordRestUrl(path), std::move(operationName), kListRetry, kListTimeout);
  HttpResponse response = co_await getting;
  const Json body = replyObject(response, path);
  AssessmentFileList files;
  const Json* list = readArray(body, listKey);
  if (!list) co_return files;
  for (const Json& element : *list) {
    if (element.is_object()) files.push_back(std::make_shared<AssessmentFile>(AssessmentFile::fromJson(element)));
  }
  co_return files;
}

Future<void> deleteFile(std::shared_ptr<HttpClientWrapper> client, std::string fileId) {
  Future<HttpResponse> deleting =
      client->delete_(recordRestUrl("/go-api/user/files/" + encodePathSegment(fileId)), std::nullopt, "deleteUserFile");
  (void)co_await deleting;
}

}  // namespace

Future<AssessmentFileList> UserFilesApi::list() const {
  return fetchList(client_, "/go-api/user/files", "listUserFiles", "files");
}

Future<AssessmentFileList> UserFilesApi::listRecords() const {
  return fetchList(client_, "/go-api/user/records", "listUserRecords", "records");
}

Future<AssessmentFileList> UserFilesApi::listAssessmentFiles() const {
  return fetchList(client_, "/go-api/user/assessment-files", "listUserAssessmentFiles", "files");
}

Future<void> UserFilesApi::delete_(std::string fileId) const { return deleteFile(client_, std::move(fileId)); }

}  // namespace tessarel
