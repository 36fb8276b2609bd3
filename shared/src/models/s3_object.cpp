/*
 * Decodes, merges and writes the record of a stored file, driven by one compile-time field list
 * that the read, write, map and merge calls share. Decoding first checks the id and key and
 * settles the bucket, and only then fills a record from the list.
 */
#include "shared/src/models/s3_object.h"

#include "platform/json/format_error.h"
#include "shared/src/config/config.h"
#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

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

// Takes the bucket and key as given; the check for an empty bucket runs only in fromJson.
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
  // The configured bucket replaces only an absent or null one. A stored "" is kept as it is and so
  // fails the check below, even when a bucket is configured.
  const std::string bucket = storedBucket.value_or(configured);
  if (bucket.empty()) {
    throw FormatError(
        "S3Object bucket cannot be null or empty. Database bucket: " + excerptOf(storedBucket.value_or("null")) +
        ", Config.bucket: " + configured + ". Received JSON: " + excerptOfValue(object));
  }
  S3Object record;
  readFields<kS3ObjectFields>(record, object);
  // Must follow readFields, which sees only the object's own bucket; without this line a record
  // that relied on the configured bucket would lose it.
  record.bucket = bucket;
  return record;
}

Json S3Object::toJson() const { return writeFields<kS3ObjectFields>(*this); }

FieldMap S3Object::toMap() const { return mapFields<kS3ObjectFields>(*this); }

void S3Object::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  mergeFields<kS3ObjectFields>(*this, object);
}

// Being noexcept lets a growing std::vector move its records instead of copying them.
S3Object::S3Object(S3Object&&) noexcept = default;
S3Object::~S3Object() = default;

}  // namespace tessarel
