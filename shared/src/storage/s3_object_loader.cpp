/*
 * Gets a stored file's bytes from the nearest place that has them and lets concurrent callers
 * share one load. getBinary answers from the record or joins its pending load; otherwise
 * loadAndRelease wraps loadBinary, which tries the cache and then downloadData. The record itself
 * carries the shared state: `bytes` keeps a finished result, `pendingLoad` a load that is still
 * waiting.
 */
#include "shared/src/storage/s3_object_loader.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/config/config.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/file_cache_service.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using platform::Future;
using Shared = std::shared_ptr<const S3Object::Bytes>;

// The hex digits a content address promises, or none for any other key.
std::optional<std::string> promisedHash(const std::string& key) {
  // With the prefix "content/sha256/", the key "content/sha256/ab12" gives "ab12". The bare prefix
  // without digits gives none, as does a key that starts differently.
  const std::string_view prefix = BaseUploadService::kKeyPrefix;
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return key.substr(prefix.size());
}

}  // namespace

Future<Shared> S3ObjectLoader::getBinary(std::shared_ptr<S3Object> record) {
  if (record->bytes && !record->bytes->empty()) return Future<Shared>::ready(record->bytes);
  if (record->pendingLoad.valid()) return record->pendingLoad;
  Future<Shared> load = loadAndRelease(record);
  // A load that never waited has released already; keeping it would answer its outcome for ever.
  if (!load.isReady()) record->pendingLoad = load;
  return load;
}

std::optional<StorageBucket> S3ObjectLoader::storageBucket(const S3Object& record, std::string_view configuredBucket) {
  const std::string_view bucket = trimText(record.bucket);
  // With "photos" configured, a record bucket of " photos " is trimmed and gives none, while
  // "archive" gives "archive" in kOtherBucketRegion.
  if (bucket.empty() || bucket == configuredBucket) return std::nullopt;
  return StorageBucket{std::string(bucket), kOtherBucketRegion};
}

Future<Shared> S3ObjectLoader::loadAndRelease(std::shared_ptr<S3Object> record) {
  Future<Shared> loading = loadBinary(record);
  try {
    Shared bytes = co_await loading;
    // Cleared before this coroutine's own future completes, so a caller that resumes on the result
    // and asks again finds no finished load to join.
    record->pendingLoad = {};
    co_return bytes;
  } catch (...) {
    // Without this the failed future would stay in the record, and later calls would get the old
    // error instead of a new attempt.
    record->pendingLoad = {};
    throw;
  }
}

Future<Shared> S3ObjectLoader::loadBinary(std::shared_ptr<S3Object> record) {
  const std::string key = record->key;
  Future<std::optional<Bytes>> caching = FileCacheService::get(key);
  std::optional<Bytes> cached = co_await caching;
  if (cached && !cached->empty()) {
    record->bytes = std::make_shared<const Bytes>(std::move(*cached));
    co_return record->bytes;
  }
  Future<Bytes> downloading = downloadData(record);
  auto bytes = std::make_shared<const Bytes>(co_await downloading);
  if (!bytes->empty()) {
    // Set before the cache write is awaited, so calls made during that write can already be
    // answered from memory.
    record->bytes = bytes;
    Future<void> storing = FileCacheService::put(key, *bytes);
    co_await storing;
  }
  co_return bytes;
}

Future<S3ObjectLoader::Bytes> S3ObjectLoader::downloadData(std::shared_ptr<S3Object> record) {
  const std::string key = record->key;
  // The lambda takes its state as parameters because those are copied into the coroutine frame;
  // captures would live in the temporary lambda object, which is gone after this statement.
  // Request and hash check share one attempt, so a failure of either reaches the single log call
  // below.
  Future<S3ObjectLoader::Bytes> attempt = [](std::shared_ptr<S3Object> record,
                                             std::string key) -> Future<S3ObjectLoader::Bytes> {
    Future<Bytes> getting = ObjectStorage::downloadData(key, storageBucket(*record, Config::bucket()));
    Bytes bytes = co_await getting;
    if (const std::optional<std::string> hash = promisedHash(key)) {
      // Hashing works on the same buffer through shared ownership, so the content is not copied;
      // it is moved out once the address has matched.
      auto shared = std::make_shared<Bytes>(std::move(bytes));
      Future<BaseUploadService::ContentAddress> addressing = BaseUploadService::contentAddressOf(shared);
      BaseUploadService::ContentAddress address = co_await addressing;
      if (address.hex != *hash) throw std::runtime_error("The downloaded content does not match its content address");
      co_return std::move(*shared);
    }
    co_return bytes;
  }(record, key);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  LogProperties properties{{"s3ObjectId", record->id.value_or("")}, {"bucket", record->bucket}, {"key", key}};
  if (record->fileHash) properties.emplace_back("fileHash", *record->fileHash);
  logError("[S3Object] download failed: " + errorText(failure), properties);
  std::rethrow_exception(failure);
}

}  // namespace tessarel
