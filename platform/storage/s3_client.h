#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/storage/credentials_provider.h"

namespace tessarel::platform {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kMebibyte = 1024 * 1024;
// The service's smallest part of a multipart upload, all parts but the last.
inline constexpr std::size_t kMinimumPartSize = 5 * kMebibyte;

struct S3ClientConfig {
  std::string region;
  // Scheme, host and port, without a path: "http://127.0.0.1:9000". Empty means "https://s3.<region>.amazonaws.com".
  std::string endpoint;
  // The bucket goes in the path ("endpoint/bucket/key") instead of in the host name ("bucket.host/key").
  bool pathStyle = false;
  // Bodies larger than this are uploaded in parts of `partSize` (at least kMinimumPartSize).
  std::size_t multipartThreshold = 8 * kMebibyte;
  std::size_t partSize = 8 * kMebibyte;
};

struct S3ObjectInfo {
  std::uint64_t size = 0;
  std::string contentType;
  std::string etag;
};

// Our own S3 client: requests signed with AWS Signature Version 4, over one SoupSession. Every operation asks the
// credentials provider first (through a cache that asks again shortly before the credentials expire) and fails with
// S3Error (S3NotFoundError for 404) or CancelledError: when the client goes, or when the operation's token is
// cancelled, which stops its request on the wire and sends no further one. Redirects are not followed: a signed
// request must not be sent elsewhere. Main loop only; request bodies are hashed on worker threads.
class S3Client {
 public:
  // `credentials` must outlive the client. Throws std::invalid_argument for a bad endpoint or part size.
  S3Client(S3ClientConfig config, CredentialsProvider& credentials);
  // Operations still in flight fail with CancelledError.
  ~S3Client();
  S3Client(const S3Client&) = delete;
  S3Client& operator=(const S3Client&) = delete;

  // One PUT, or a multipart upload when the body is larger than the threshold; a failed multipart upload is aborted,
  // a cancelled one is left to the bucket's clean-up of incomplete uploads. No Content-Type is sent when
  // `contentType` is empty.
  [[nodiscard]] Future<void> putObject(std::string bucket, std::string key, Bytes bytes, std::string contentType = {},
                                       CancellationToken cancellation = {});
  // As putObject, for the contents of `file`: each part is hashed on a worker and sent from the disk as it goes out,
  // so that memory does not grow with the file's size. Fails with std::filesystem::filesystem_error or
  // std::system_error when the file cannot be read, and with S3Error when it changes while it is sent (the stored
  // hash no longer matches).
  [[nodiscard]] Future<void> putFile(std::string bucket, std::string key, std::filesystem::path file,
                                     std::string contentType = {}, CancellationToken cancellation = {});
  // Stored files are read whole into memory for viewing and caching: a drawing set can be far larger than a REST
  // reply, so objects have their own bound, the size of the local file cache; a larger one fails with
  // ReplyTooLargeError. Use downloadObject for what may be larger.
  static constexpr std::size_t kMaxObjectBytes = std::size_t{512} * 1024 * 1024;

  // `region` names the bucket's region when it differs from the configured one.
  [[nodiscard]] Future<Bytes> getObject(std::string bucket, std::string key,
                                        std::optional<std::string> region = std::nullopt,
                                        CancellationToken cancellation = {});
  // As getObject, but the object goes to `destination` as it arrives, so that memory does not grow with its size;
  // a cut or failed download leaves that name as it was. A failed write fails with FileWriteError.
  [[nodiscard]] Future<void> downloadObject(std::string bucket, std::string key, std::filesystem::path destination,
                                            std::optional<std::string> region = std::nullopt,
                                            CancellationToken cancellation = {});
  [[nodiscard]] Future<S3ObjectInfo> headObject(std::string bucket, std::string key,
                                                CancellationToken cancellation = {});
  // A GET URL that works without credentials until `expires` (1 s to 7 days) has passed. The URL is a secret: its
  // query grants access. Never log it.
  [[nodiscard]] Future<std::string> presignGetUrl(std::string bucket, std::string key, std::chrono::seconds expires);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tessarel::platform
