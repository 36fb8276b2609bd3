#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// An upload that registered no stored-file record.
struct UploadedS3Data {
  std::string bucket;
  std::string key;
  std::string contentType;
  std::int64_t size = 0;
  std::string fileHash;

  bool operator==(const UploadedS3Data&) const = default;
};

// The one road by which file contents go to object storage. Every object is stored under its content address,
// "content/sha256/" and the lower-case hex SHA-256 of its bytes, so the same bytes are stored once: before an upload
// the backend is asked for a record of that hash, and a record is reused only when its own hash is that hash. The
// environment's bucket is the installed ObjectStorage's default bucket, where the bytes go, so a record always names
// where its object is. All operations run on the main loop and may overlap; hashing runs on a worker. An upload given
// a cancellation token fails with CancelledError once it fires and sends no further request; a record call already on
// its way still completes.
class BaseUploadService {
 public:
  using Bytes = S3Object::Bytes;

  static constexpr const char* kKeyPrefix = "content/sha256/";
  static constexpr const char* kEmptyBucket = "S3 bucket cannot be empty";

  [[nodiscard]] static std::string computeSha256Hex(const Bytes& bytes);
  [[nodiscard]] static std::string contentAddressedKey(std::string_view hexDigest);
  // By the lower-cased extension (no dot); "application/octet-stream" for any other, the empty one included.
  [[nodiscard]] static std::string getContentType(std::string_view extension);
  [[nodiscard]] static platform::Future<Bytes> readFileBytes(PlatformFile file);

  // Stores the file's bytes unless a record of their hash exists, which is then answered and nothing is changed.
  // Otherwise a new record is created, or, with `existingObject`, that record is updated in place (always uploading)
  // and answered. Fails with std::invalid_argument kEmptyBucket when Config::bucket() is empty; failures of the
  // look-up (but a 404), the storage and the record calls reach the caller unchanged.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadToS3(
      PlatformFile file, std::string contentType, std::shared_ptr<S3Object> existingObject = nullptr,
      platform::CancellationToken cancellation = {});
  // A photo by uploadToS3, its content type by its extension and image/jpeg without one. A failure but a
  // cancellation is a std::runtime_error "Failed to upload to S3: " and its text.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadImageToS3(
      PlatformFile file, platform::CancellationToken cancellation = {});
  // The same for bytes in memory, without `existingObject`.
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadBytesToS3(
      Bytes bytes, std::string contentType, platform::CancellationToken cancellation = {});
  // Always uploads, without look-up or record.
  [[nodiscard]] static platform::Future<UploadedS3Data> uploadFileBytesToS3(
      PlatformFile file, std::string contentType, platform::CancellationToken cancellation = {});
  // The same for bytes already read.
  [[nodiscard]] static platform::Future<UploadedS3Data> uploadBytesWithoutRecord(
      Bytes bytes, std::string contentType, platform::CancellationToken cancellation = {});

  // folder + "/" [+ prefix + "-"] + milliseconds since the epoch + "-" + the name with every character but ASCII
  // letters, digits, "_", "-" and "." made "_". Names no stored object: every upload uses its content address.
  [[nodiscard]] static std::string generateS3Key(std::string_view fileName, std::string_view folder,
                                                 std::optional<std::string> prefix = std::nullopt);
  // formatByteSize (shared/src/utils/number_text.h), which views use without the upload service.
  [[nodiscard]] static std::string formatFileSize(std::int64_t bytes);
  // False without an extension; else whether its lower-case form is among `allowed`.
  [[nodiscard]] static bool isFileTypeAllowed(const PlatformFile& file, const std::vector<std::string>& allowed);
  // The single-file dialog for PDF files: no file or one. A dialog failure is a std::runtime_error "Failed to pick
  // files: " and its text; a cancellation stays itself.
  [[nodiscard]] static platform::Future<std::vector<PlatformFile>> pickFiles(platform::FileSelectorClient& selector);

  // The content address of `bytes` and its hex digest, hashed on a worker over the shared buffer.
  struct ContentAddress {
    std::string hex;
    std::string key;
  };
  [[nodiscard]] static platform::Future<ContentAddress> contentAddressOf(std::shared_ptr<const Bytes> bytes);

 private:
  [[nodiscard]] static platform::Future<std::shared_ptr<S3Object>> uploadContent(
      std::shared_ptr<const Bytes> bytes, std::string contentType, std::shared_ptr<S3Object> existingObject,
      platform::CancellationToken cancellation);
};

}  // namespace tessarel
