#include "shared/src/models/s3_object.h"

#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"

namespace tessarel {

namespace {

using platform::Future;

constexpr RetryConfig kOneAttempt{.maxAttempts = 1};

bool isNotFound(const ApiError& error) { return error.code() == "HTTP_404"; }

// A missing bucket is the configured one (fromJson). The map holds the address and type of the content only when
// they are set; a merge keeps the bucket and key for null.
constexpr auto kS3ObjectFields = recordFields(
    kRequiredId, field("bucket", &S3Object::bucket, text, {.merge = Merge::whenNotNull}),
    field("key", &S3Object::key, text, {.required = true, .merge = Merge::whenNotNull}),
    field("url", &S3Object::url, text, {.map = InMap::whenSet}),
    field("contentType", &S3Object::contentType, text, {.map = InMap::whenSet}),
    field("fileHash", &S3Object::fileHash, text, {.map = InMap::whenSet}),
    field("size", &S3Object::size, integer, {.map = InMap::whenSet}),
    field("totalPages", &S3Object::totalPages, integer), field("sourceFileId", &S3Object::sourceFileId, text),
    field("pageIndex", &S3Object::pageIndex, integer), kDateFields);

}  // namespace

S3Object::S3Object(std::optional<std::string> id, std::string bucket, std::string key)
    : BaseModel(std::move(id)), bucket(std::move(bucket)), key(std::move(key)) {}

S3Object S3Object::fromJson(const Json& object) {
  if (object.is_null()) throw FormatError("S3Object JSON cannot be null");
  expectObject(object, "S3Object");
  if (!findValue(object, "id")) {
    throw FormatError("S3Object id cannot be null. Received JSON: " + excerptOfValue(object));
  }
  if (!findValue(object, "key")) {
    throw FormatError("S3Object key cannot be null. Received JSON: " + excerptOfValue(object));
  }
  const auto storedBucket = readString(object, "bucket");
  const std::string configured = Config::bucket();
  const std::string bucket = storedBucket.value_or(configured);
  if (bucket.empty()) {
    throw FormatError(
        "S3Object bucket cannot be null or empty. Database bucket: " + excerptOf(storedBucket.value_or("null")) +
        ", Config.bucket: " + configured + ". Received JSON: " + excerptOfValue(object));
  }
  S3Object record;
  readFields<kS3ObjectFields>(record, object);
  record.bucket = bucket;
  return record;
}

Json S3Object::toJson() const { return writeFields<kS3ObjectFields>(*this); }

FieldMap S3Object::toMap() const { return mapFields<kS3ObjectFields>(*this); }

void S3Object::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  mergeFields<kS3ObjectFields>(*this, object);
}

Future<std::shared_ptr<S3Object>> S3Object::create(Json body) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> posting = client->post(recordRestUrl("/go-api/s3-objects"), std::move(body), "createS3Object");
  HttpResponse response = co_await posting;
  co_return std::make_shared<S3Object>(fromJson(replyObject(response, "S3Object")));
}

Future<std::shared_ptr<S3Object>> S3Object::getByHash(std::string sha256) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> getting =
      client->get(recordRestUrl("/go-api/s3-objects/by-hash/" + platform::encodePathSegment(sha256)),
                  "getS3ObjectByHash", kOneAttempt);
  std::optional<HttpResponse> response;
  try {
    response.emplace(co_await getting);
  } catch (const ApiError& error) {
    if (!isNotFound(error)) throw;
  }
  if (!response) co_return nullptr;
  co_return std::make_shared<S3Object>(fromJson(replyObject(*response, "S3Object")));
}

Future<std::shared_ptr<S3Object>> S3Object::updateMetadata(std::shared_ptr<S3Object> record, Json body) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> patching =
      client->patch(recordRestUrl("/go-api/s3-objects/" + platform::encodePathSegment(record->id.value_or(""))),
                    std::move(body), "updateS3Object");
  HttpResponse response = co_await patching;
  // Written back out first, so that what the answer leaves unset keeps its old value here.
  record->updateFromJson(fromJson(replyObject(response, "S3Object")).toJson());
  co_return record;
}

S3Object::S3Object(S3Object&&) noexcept = default;
S3Object::~S3Object() = default;

}  // namespace tessarel
