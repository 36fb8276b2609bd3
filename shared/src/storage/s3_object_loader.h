#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/async/future.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/object_storage.h"

namespace tessarel {

// The one road to a stored file's bytes: the record's memory, else the local file cache (FileCacheService), else a
// download from object storage, which then fills both. State lives in the record (S3Object::bytes and
// pendingLoad), so every holder of the record shares one load. Main loop only.
class S3ObjectLoader {
 public:
  using Bytes = S3Object::Bytes;

  // The region of a bucket other than the configured one.
  static constexpr const char* kOtherBucketRegion = "ap-southeast-2";

  // The record's content. Held bytes are answered at once, the same buffer; while a load is under way every caller
  // shares it (one cache read, at most one download; the same bytes or the same error). An empty cache entry counts
  // as a miss. A download of a content address ("content/sha256/<hex>") must hash to that hex, else it fails. A
  // failed download is logged and reaches every caller; nothing is kept, so the next call loads afresh. An empty
  // download is answered but neither kept nor cached.
  [[nodiscard]] static platform::Future<std::shared_ptr<const Bytes>> getBinary(std::shared_ptr<S3Object> record);

  // Where a record downloads from: none (the storage's default bucket) when its trimmed bucket is empty or
  // `configuredBucket`, else that bucket in kOtherBucketRegion.
  [[nodiscard]] static std::optional<StorageBucket> storageBucket(const S3Object& record,
                                                                  std::string_view configuredBucket);

 private:
  [[nodiscard]] static platform::Future<std::shared_ptr<const Bytes>> loadAndRelease(std::shared_ptr<S3Object> record);
  [[nodiscard]] static platform::Future<std::shared_ptr<const Bytes>> loadBinary(std::shared_ptr<S3Object> record);
  [[nodiscard]] static platform::Future<Bytes> downloadData(std::shared_ptr<S3Object> record);
};

}  // namespace tessarel
