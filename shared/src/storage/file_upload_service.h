#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

class HttpClientWrapper;

// What a register callback gets for one uploaded file.
struct UploadedFileData {
  std::string name;
  std::string bucket;
  std::string key;
  std::string contentType;
  std::int64_t size = 0;
  // Empty when a reused record has no hash.
  std::string fileHash;
  // The stored-file record when the upload went through one.
  std::shared_ptr<S3Object> s3Object;

  // How a record registers the file, exactly these keys in this order: {"name", "bucket", "key", "contentType",
  // "size", "fileHash"}.
  [[nodiscard]] Json registrationBody() const;
};

// Registers an uploaded file with the backend: the new file's id, or none when registration failed.
using RegisterUploadedFile = std::function<platform::Future<std::optional<std::string>>(UploadedFileData)>;

// Turns a picked file into a registered, indexed backend file: content stored by its hash (BaseUploadService), a
// registration by the caller, then a best-effort index request. Also registers a user's own library files. Main
// loop only; calls may overlap and share nothing but the client. A call given a cancellation token stops with
// CancelledError once it fires.
class FileUploadService {
 public:
  // Reading, storing and a register callback that throws fail the call; a callback answering none ends it with
  // none and a warning; an index failure is logged as a warning and the id still answered.
  [[nodiscard]] static platform::Future<std::optional<std::string>> uploadAndIndexFile(
      std::optional<std::string> assessmentId, std::shared_ptr<HttpClientWrapper> client, bool useS3Object,
      PlatformFile file, RegisterUploadedFile registerFile, std::optional<std::string> contentType = std::nullopt,
      platform::CancellationToken cancellation = {});

  // POST {"extractLineItems": true, "extractMeasurements": true, "ocrText": true} to
  // "/go-api/assessment/<a>/file/<f>/index", or "/go-api/files/<f>/index" without (or with an empty) assessment id.
  [[nodiscard]] static platform::Future<void> indexFile(std::optional<std::string> assessmentId,
                                                        std::shared_ptr<HttpClientWrapper> client, std::string fileId,
                                                        platform::CancellationToken cancellation = {});

  // A library file: stored without a record, registered through UserFilesApi::registerUserFile, indexed under
  // "/go-api/files/". A failed registration (logged there) gives none.
  [[nodiscard]] static platform::Future<std::optional<std::string>> uploadUserFile(
      std::shared_ptr<HttpClientWrapper> client, PlatformFile file, std::optional<std::string> folder,
      platform::CancellationToken cancellation = {});
};

}  // namespace tessarel
