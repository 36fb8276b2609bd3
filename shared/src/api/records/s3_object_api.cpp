/*
 * Creates, finds and updates the backend's records of stored files. The three methods are
 * coroutines that first wait for the global client, then send one call and decode its answer into
 * an S3Object. They differ in the end: create and getByHash make a new object, while
 * updateMetadata changes the one it was given.
 */
#include "shared/src/api/records/s3_object_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"

namespace tessarel {

namespace {

using platform::Future;

// Passed by the hash lookup alone; the other calls leave the client's default retry settings in
// place.
constexpr RetryConfig kOneAttempt{.maxAttempts = 1};

}  // namespace

Future<std::shared_ptr<S3Object>> S3ObjectApi::create(Json body) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> posting = client->post(goApiUrl("/go-api/s3-objects"), std::move(body), "createS3Object");
  HttpResponse response = co_await posting;
  co_return std::make_shared<S3Object>(S3Object::fromJson(replyObject(response, "S3Object")));
}

Future<std::shared_ptr<S3Object>> S3ObjectApi::getByHash(std::string sha256) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> getting = client->get(
      goApiUrl("/go-api/s3-objects/by-hash/" + platform::encodePathSegment(sha256)), "getS3ObjectByHash", kOneAttempt);
  // Declared outside the try so that it outlives it; staying empty is how the 404 case is carried
  // to the check below.
  std::optional<HttpResponse> response;
  try {
    response.emplace(co_await getting);
  } catch (const ApiError&) {
    // Only a not-found ApiError is absorbed. The bare throw passes on the same exception object,
    // and errors of other types never enter this handler.
    if (!isNotFoundError(std::current_exception())) throw;
  }
  if (!response) co_return nullptr;
  co_return std::make_shared<S3Object>(S3Object::fromJson(replyObject(*response, "S3Object")));
}

// The answer is decoded completely before the merge begins, so a refused request or an undecodable
// body throws while the record is still untouched.
Future<std::shared_ptr<S3Object>> S3ObjectApi::updateMetadata(std::shared_ptr<S3Object> record, Json body) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> patching =
      client->patch(goApiUrl("/go-api/s3-objects/" + platform::encodePathSegment(record->id.value_or(""))),
                    std::move(body), "updateS3Object");
  HttpResponse response = co_await patching;
  // Written back out first, so that what the answer leaves unset keeps its old value here.
  record->updateFromJson(S3Object::fromJson(replyObject(response, "S3Object")).toJson());
  // The same object that was passed in, so its other holders see the merged values as well.
  co_return record;
}

}  // namespace tessarel
