/*
 * Renaming goes through the shared HTTP client, while registration builds its own request and
 * transport. `registerUserFile` checks the token and forms the JSON, `registerFile` sends it and
 * sorts the outcomes, and `registeredFileId` reads the id. The 2xx status is the dividing line: a
 * failure before it is thrown to the caller, one while reading the body after it becomes an empty
 * result.
 */
#include "app/services/api/user_files_api.h"

#include <exception>

#include "app/services/api/api_reply.h"
#include "shared/src/api/api_error.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/exception_text.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/http_transport.h"
#include "shared/src/api/url_encoding.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

platform::Future<std::string> nameReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return requireString(replyObjectOf(response), "name");
}

// The id of a 2xx reply. The file is registered whatever the body says, so an unreadable body gives none.
std::optional<std::string> registeredFileId(const HttpResponse& response, const std::string& key) {
  try {
    const std::optional<Json> body = replyJson(response);
    return readString(expectObject(body.value_or(Json()), "reply"), "assessment_file_uid");
  } catch (...) {
    // Everything is caught here, so malformed JSON never reaches the handlers in `registerFile`,
    // which would report the registration itself as failed.
    logError("[registerUserFile] Error registering " + key + ": " + describeException(std::current_exception()).text);
    return std::nullopt;
  }
}

platform::Future<std::optional<std::string>> registerFile(HttpRequestSpec request, std::string key) {
  // The transport lives in this frame, so the session stays open for exactly this request.
  auto transport = std::make_shared<HttpTransport>();
  std::exception_ptr failure;
  try {
    platform::Future<HttpRawResponse> sending =
        transport->send(std::move(request), kRegisterUserFileTimeLimit, HttpTimeLimitScope::wholeResponse);
    const HttpResponse response(co_await sending);
    // A null result lets the reply through; otherwise the status and body are logged here, where
    // the response is still at hand.
    if (std::exception_ptr statusError = HttpClientWrapper::handleResponseError(response)) {
      logError("[registerUserFile] HTTP " + std::to_string(response.statusCode()) + ": " + response.body());
      std::rethrow_exception(statusError);
    }
    co_return registeredFileId(response, key);
  } catch (const ApiError&) {
    // The status error from above is already logged and in its final form; falling through to the
    // end would log it a second time and convert it again.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  logError("[registerUserFile] Error registering " + key + ": " + describeException(failure).text);
  // No co_return follows, so this path relies on raise() to leave the coroutine by throwing.
  ApiErrorHandler::handleException(failure)->raise();
}

}  // namespace

UserFilesApi::UserFilesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::string> UserFilesApi::updateName(std::string fileId, std::string name) {
  const std::string url = goApiUrl("/go-api/user/files/" + encodePathSegment(fileId));
  return nameReply(client_->patch(url, Json{{"name", name}}, "updateUserFileName"));
}

platform::Future<std::optional<std::string>> registerUserFile(std::string accessToken, std::string contentType,
                                                              std::int64_t fileSize, std::string name,
                                                              std::string bucket, std::string key) {
  if (accessToken.empty()) {
    logWarning("[registerUserFile] No access token — skipping");
    // An already finished future, so no request is started; the caller cannot tell this result
    // from that of a reply without an id.
    return platform::Future<std::optional<std::string>>::ready(std::nullopt);
  }
  Json body = Json::object();
  body["name"] = name;
  body["s3_bucket"] = bucket;
  body["s3_key"] = key;
  body["content_type"] = contentType;
  body["file_size"] = fileSize;
  // With the default handler, dump throws on text that is not valid UTF-8, such as a file name
  // with stray bytes; `replace` writes the replacement character instead. The indent of -1 keeps
  // the JSON on one line.
  HttpRequestSpec request{
      "POST",
      goApiUrl("/go-api/user/files"),
      {{"Authorization", "Bearer " + accessToken}, {"Content-Type", "application/json"}},
      body.dump(-1, ' ', false, Json::error_handler_t::replace),
  };
  return registerFile(std::move(request), std::move(key));
}

}  // namespace tessarel
