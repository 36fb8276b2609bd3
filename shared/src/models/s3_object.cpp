#include "shared/src/models/s3_object.h"

#include <stdexcept>

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

using platform::Future;

constexpr RetryConfig kOneAttempt{.maxAttempts = 1};

bool isNotFound(const ApiError& error) { return error.code() == "HTTP_404"; }

// Calls visit(key, field) for the optional fields in wire order.
template <class Self, class Visit>
void visitOptionalFields(Self& self, Visit&& visit) {
  visit("url", self.url);
  visit("contentType", self.contentType);
  visit("fileHash", self.fileHash);
  visit("size", self.size);
  visit("totalPages", self.totalPages);
  visit("sourceFileId", self.sourceFileId);
  visit("pageIndex", self.pageIndex);
}

}  // namespace

S3Object::S3Object(std::optional<std::string> id, std::string bucket, std::string key)
    : BaseModel(std::move(id)), bucket(std::move(bucket)), key(std::move(key)) {}

S3Object S3Object::fromJson(const Json& object) {
  if (object.is_null()) throw std::invalid_argument("S3Object JSON cannot be null");
  expectObject(object, "S3Object");
  if (!findValue(object, "id")) {
    throw std::invalid_argument("S3Object id cannot be null. Received JSON: " + object.dump());
  }
  if (!findValue(object, "key")) {
    throw std::invalid_argument("S3Object key cannot be null. Received JSON: " + object.dump());
  }
  const auto storedBucket = readString(object, "bucket");
  const std::string configured = Config::bucket();
  const std::string bucket = storedBucket.value_or(configured);
  if (bucket.empty()) {
    throw std::invalid_argument(
        "S3Object bucket cannot be null or empty. Database bucket: " + storedBucket.value_or("null") +
        ", Config.bucket: " + configured + ". Received JSON: " + object.dump());
  }
  S3Object record(requireString(object, "id"), bucket, requireString(object, "key"));
  visitOptionalFields(record, [&object](const char* name, auto& field) { readField(object, name, field); });
  record.readDates(object);
  return record;
}

Json S3Object::toJson() const {
  Json object = {{"id", jsonOrNull(id)}, {"bucket", bucket}, {"key", key}};
  visitOptionalFields(*this, [&object](const char* name, const auto& field) { writeField(object, name, field); });
  writeDates(object);
  return object;
}

FieldMap S3Object::toMap() const {
  FieldMap map{{"id", fieldValue(id)}, {"bucket", bucket}, {"key", key}};
  if (url) map.emplace_back("url", *url);
  if (contentType) map.emplace_back("contentType", *contentType);
  if (fileHash) map.emplace_back("fileHash", *fileHash);
  if (size) map.emplace_back("size", *size);
  map.emplace_back("totalPages", fieldValue(totalPages));
  map.emplace_back("sourceFileId", fieldValue(sourceFileId));
  map.emplace_back("pageIndex", fieldValue(pageIndex));
  map.emplace_back("createdAt", fieldValue(createdAt));
  map.emplace_back("updatedAt", fieldValue(updatedAt));
  map.emplace_back("deletedAt", fieldValue(deletedAt));
  return map;
}

void S3Object::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  if (auto value = readString(object, "bucket")) bucket = std::move(*value);
  if (auto value = readString(object, "key")) key = std::move(*value);
  visitOptionalFields(*this, [&object](const char* name, auto& field) {
    if (object.contains(name)) readField(object, name, field);
  });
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

}  // namespace tessarel
