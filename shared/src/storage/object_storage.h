#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/storage/s3_client.h"

namespace tessarel {

// A bucket other than the default one, and its region.
struct StorageBucket {
  std::string name;
  std::string region;
};

// How stored-file uploads and downloads reach the storage client that start-up configured for the environment,
// without depending on the application's cloud clients, which install it once storage is configured. Tests install
// one on a fake object store. Main loop only.
class ObjectStorage {
 public:
  virtual ~ObjectStorage() = default;

  // The configured client; throws when storage is not configured (any more).
  [[nodiscard]] virtual platform::S3Client& client() const = 0;
  // The bucket of the configuration, for calls that name none.
  [[nodiscard]] virtual std::string defaultBucket() const = 0;

  // Replaces the installed storage; null removes it.
  static void install(std::shared_ptr<const ObjectStorage> storage);

  // The installed storage's default bucket. StateError "Object storage is not configured" when none is installed.
  [[nodiscard]] static std::string bucket();
  // The upload-data operation: the bytes under `key` in the default bucket, with no content type or metadata.
  // Fails as bucket() does without storage, else as S3Client does (CancelledError once `cancellation` fires).
  [[nodiscard]] static platform::Future<void> uploadData(std::string key, platform::Bytes bytes,
                                                         platform::CancellationToken cancellation = {});
  // The upload-file operation: the contents of `file` under `key` in the default bucket, streamed from the disk
  // (S3Client::putFile), so that a recording of any length costs the same memory.
  [[nodiscard]] static platform::Future<void> uploadFile(std::string key, std::filesystem::path file,
                                                         platform::CancellationToken cancellation = {});
  // A GET URL of the object under `key` in the default bucket that works without credentials for `expires`. The URL
  // is a secret (its query grants access): never log it.
  [[nodiscard]] static platform::Future<std::string> presignGetUrl(std::string key, std::chrono::seconds expires);
  // The download-data operation: the object under `key` of `bucket`, else of the default bucket.
  [[nodiscard]] static platform::Future<platform::Bytes> downloadData(std::string key,
                                                                      std::optional<StorageBucket> bucket = {},
                                                                      platform::CancellationToken cancellation = {});
  // As downloadData, but the object goes to `destination` as it arrives; a failure leaves that name as it was.
  [[nodiscard]] static platform::Future<void> downloadToFile(std::string key, std::filesystem::path destination,
                                                             std::optional<StorageBucket> bucket = {},
                                                             platform::CancellationToken cancellation = {});
};

}  // namespace tessarel
