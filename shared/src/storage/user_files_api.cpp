/*
 * Sends the requests for the signed-in user's files and turns the replies into model objects or
 * plain values. The member functions choose paths and names and pass copies of the client and
 * token to free coroutines, which never touch the UserFilesApi object, so it may be destroyed
 * while a call is under way. The lists share one fetch routine; deleting, renaming and registering
 * each send and judge the reply in their own way.
 */
#include "shared/src/storage/user_files_api.h"

#include <stdexcept>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_retry.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"

namespace tessarel {
namespace {

using platform::Future;
using namespace std::chrono_literals;

constexpr RetryConfig kListRetry{.maxAttempts = 2, .initialDelay = 1s, .backoffMultiplier = 2.0, .maxDelay = 30s};
// Limits one attempt, not the whole call: two attempts of 15 s can wait 30 s for answers, plus the
// pause between them.
constexpr std::chrono::milliseconds kListTimeout = 15s;
// Only the rule for what may be repeated is set here; the number of attempts and the delays keep
// RetryConfig's own defaults.
constexpr RetryConfig kRegisterRetry{.shouldRetry = ApiRetry::shouldRetryNotIdempotent};
constexpr const char* kUserFilesPath = "/go-api/user/files";

using platform::CancellationToken;

// The strings are taken by value because the coroutine outlives the caller's full expression: a
// reference to the path that listFolder puts together would dangle after the first wait.
// `clientDefaults` replaces the retry rule and time limit of the lists with empty values, which
// leaves both to the client.
Future<AssessmentFileList> fetchList(std::shared_ptr<HttpClientWrapper> client, std::string path,
                                     std::string operationName, std::string listKey, CancellationToken cancellation,
                                     bool clientDefaults = false) {
  Future<HttpResponse> getting =
      clientDefaults
          ? client->get(goApiUrl(path), std::move(operationName), {}, std::nullopt, std::move(cancellation))
          : client->get(goApiUrl(path), std::move(operationName), kListRetry, kListTimeout, std::move(cancellation));
  HttpResponse response = co_await getting;
  // `path` is used again here to name the reply, which is why it was not moved into the request
  // above.
  const Json body = replyObject(response, path);
  AssessmentFileList files;
  const Json* list = readArray(body, listKey);
  if (!list) co_return files;
  for (const Json& element : *list) {
    if (element.is_object()) files.push_back(std::make_shared<AssessmentFile>(AssessmentFile::fromJson(element)));
  }
  co_return files;
}

// The reply is judged twice. First the status: a 404 fails with "Exception: Server returned 404".
// Then the body, if it parses as JSON, is checked for a refusal; a body that does not parse leaves
// the 2xx as a success.
Future<void> deleteFile(std::string fileId) {
  // Encoding keeps the id a single path segment: "a/b" is sent as "a%2Fb" and cannot address a
  // different route.
  std::string url = goApiUrl(kUserFilesPath + ("/" + platform::encodePathSegment(fileId)));
  Future<platform::HttpRawResponse> deleting = sendOnceAsSignedInUser({.method = "DELETE", .url = std::move(url)});
  const platform::HttpRawResponse response = co_await deleting;
  if (!platform::isSuccessStatus(response.statusCode)) {
    // Printed as the screens show a plain exception.
    throw std::runtime_error("Exception: Server returned " + std::to_string(response.statusCode));
  }
  // A 2xx may still say it kept the file.
  if (const std::optional<Json> reply = parseJsonOrNone(response.body)) {
    (void)acceptedOrRefused(*reply, "The file was not deleted.");
  }
}

Future<std::string> renameFile(std::shared_ptr<HttpClientWrapper> client, std::string fileId, std::string name,
                               CancellationToken cancellation) {
  Future<HttpResponse> patching =
      confirmedOrNot(client->patch(goApiUrl(kUserFilesPath + ("/" + platform::encodePathSegment(fileId))),
                                   Json{{"name", name}}, "updateUserFileName", std::move(cancellation)),
                     "Renaming the file was not confirmed");
  const HttpResponse response = co_await patching;
  const Json& reply = replyObject(response, "updateUserFileName");
  // The refusal check runs before the name is read, so a refused renaming is reported as such and
  // not as a missing "name". The result is the name from the reply, which the caller should use in
  // place of the one it sent.
  co_return requireString(acceptedOrRefused(reply, "The file was not renamed."), "name");
}

Json registrationBody(const UserFileRegistration& file) {
  Json body = Json::object();
  body["name"] = file.name;
  body["s3_bucket"] = file.bucket;
  body["s3_key"] = file.key;
  body["content_type"] = file.contentType;
  body["file_size"] = file.size;
  if (file.folder && !file.folder->empty()) body["folder"] = *file.folder;
  return body;
}

// Serves both a request that failed and a reply that could not be read, so the two leave the same
// form of log line.
void logRegistrationFailure(const std::string& key, const std::exception_ptr& failure) {
  logError("[registerUserFile] Error registering " + key + ": " + describeException(failure).text);
}

Future<std::optional<std::string>> registerFile(std::shared_ptr<HttpClientWrapper> client, UserFileRegistration file,
                                                CancellationToken cancellation) {
  // `file` is only read here, not moved from, because its key is still needed for the log lines
  // below.
  Future<HttpResponse> posting = client->post(goApiUrl(kUserFilesPath), registrationBody(file), "registerUserFile",
                                              kRegisterRetry, {}, std::move(cancellation));
  if (const std::exception_ptr failure = co_await platform::failureOf(posting)) {
    logRegistrationFailure(file.key, failure);
    std::rethrow_exception(failure);
  }
  // The file is registered whatever the body says, so an unreadable body gives none.
  try {
    // get() has a value at this point, since a failed request was rethrown above. What the handler
    // below catches therefore comes from reading the body, and throwing it on would tell the
    // caller that a registered file is not in the library.
    co_return readString(replyObject(posting.get(), "registerUserFile"), "assessment_file_uid");
  } catch (...) {
    logRegistrationFailure(file.key, std::current_exception());
    co_return std::nullopt;
  }
}

}  // namespace

Future<AssessmentFileList> UserFilesApi::list() const {
  return fetchList(client_, kUserFilesPath, "listUserFiles", "files", cancellation_);
}

Future<AssessmentFileList> UserFilesApi::listFolder(std::string path) const {
  // The folder path travels as a query value, so its special characters must be encoded: for "a&b"
  // the query is "path=a%26b", whereas a raw "&" would end the value after "a".
  return fetchList(client_, kUserFilesPath + ("?path=" + platform::encodeQueryValue(path)), "folder-files", "files",
                   cancellation_);
}

Future<AssessmentFileList> UserFilesApi::listRecords() const {
  return fetchList(client_, "/go-api/user/records", "listUserRecords", "records", cancellation_);
}

Future<AssessmentFileList> UserFilesApi::listRecordsWithClientDefaults() const {
  return fetchList(client_, "/go-api/user/records", {}, "records", cancellation_, true);
}

Future<AssessmentFileList> UserFilesApi::listAssessmentFiles() const {
  return fetchList(client_, "/go-api/user/assessment-files", "listUserAssessmentFiles", "files", cancellation_);
}

// Being static, this uses neither client_ nor cancellation_, so the token given to a UserFilesApi
// does not apply to deletions.
Future<void> UserFilesApi::delete_(std::string fileId) { return deleteFile(std::move(fileId)); }

Future<std::string> UserFilesApi::updateName(std::string fileId, std::string name) const {
  return renameFile(client_, std::move(fileId), std::move(name), cancellation_);
}

Future<std::optional<std::string>> UserFilesApi::registerUserFile(UserFileRegistration file) const {
  return registerFile(client_, std::move(file), cancellation_);
}

}  // namespace tessarel
