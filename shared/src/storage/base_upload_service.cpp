/*
 * Stores content under a key made from its SHA-256 hash, so equal bytes share one object. The main
 * path checks the bucket, reads the file, hashes it on a worker and looks for a record with that
 * hash; only when there is none to reuse does it send the bytes and write a record. A second path
 * sends the bytes without touching records and returns the same details as a value. Buffers are
 * held by shared pointers across the waits, and the cancellation token is checked between steps.
 * The remaining functions deal with content types, readable keys, extension checks and file
 * picking.
 */
#include "shared/src/storage/base_upload_service.h"

#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/async/worker.h"
#include "platform/digest/sha256.h"
#include "shared/src/api/records/s3_object_api.h"
#include "shared/src/files/error_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

using platform::Future;

// Names are lower case and have no dot, as the lookup expects. The array size must equal the
// number of entries: with a larger one the spare slots would hold empty names, and an empty
// extension would match them and get an empty type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 49> kContentTypes{{
    {"pdf", "application/pdf"},
    {"dwg", "image/vnd.dwg"},
    {"dxf", "image/vnd.dxf"},
    {"ifc", "application/ifc"},
    {"ifcxml", "application/ifc+xml"},
    {"ifczip", "application/ifc+zip"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"bmp", "image/bmp"},
    {"tiff", "image/tiff"},
    {"heic", "image/heic"},
    {"heif", "image/heif"},
    {"svg", "image/svg+xml"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"flac", "audio/flac"},
    {"ogg", "audio/ogg"},
    {"oga", "audio/ogg"},
    {"opus", "audio/opus"},
    {"m4a", "audio/mp4"},
    {"aac", "audio/aac"},
    {"amr", "audio/amr"},
    {"3gp", "audio/3gpp"},
    {"3gpp", "audio/3gpp"},
    {"aif", "audio/aiff"},
    {"aiff", "audio/aiff"},
    {"caf", "audio/x-caf"},
    {"wma", "audio/x-ms-wma"},
    {"mp4", "video/mp4"},
    {"webm", "audio/webm"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"csv", "text/csv"},
    {"txt", "text/plain"},
    {"md", "text/markdown"},
    {"html", "text/html"},
    {"rtf", "application/rtf"},
    {"msg", "application/vnd.ms-outlook"},
    {"zip", "application/zip"},
    {"7z", "application/x-7z-compressed"},
    {"gz", "application/gzip"},
    {"tgz", "application/gzip"},
    {"tar", "application/x-tar"},
    {"rar", "application/vnd.rar"},
}};

// Changes only A to Z, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Tests single bytes, so a character that takes two bytes in UTF-8 fails twice. The slash is not
// accepted, which keeps a file name from adding a folder level to a key.
bool isKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// The bucket every upload of this call uses; checked before anything is read.
std::string uploadBucket() {
  std::string bucket = ObjectStorage::bucket();
  if (bucket.empty()) throw std::invalid_argument(BaseUploadService::kEmptyBucket);
  return bucket;
}

Json recordBody(const std::string& bucket, const std::string& key, const std::string& contentType, std::int64_t size,
                const std::string& hex) {
  Json body = Json::object();
  body["bucket"] = bucket;
  body["key"] = key;
  body["contentType"] = contentType;
  body["size"] = size;
  body["fileHash"] = hex;
  return body;
}

// The record of `hex` to reuse, or null. A record whose own hash differs describes other content: it is not
// reused, so the bytes are stored and get a record of their own.
Future<std::shared_ptr<S3Object>> reusableRecord(std::string hex) {
  Future<std::shared_ptr<S3Object>> lookingUp = S3ObjectApi::getByHash(hex);
  std::shared_ptr<S3Object> found = co_await lookingUp;
  if (found && found->fileHash != hex) {
    logWarning("[BaseUploadService] record found by hash holds another hash; uploading",
               {{"s3ObjectId", found->id.value_or("")}, {"fileHash", hex}});
    co_return nullptr;
  }
  co_return found;
}

}  // namespace

std::string BaseUploadService::computeSha256Hex(const Bytes& bytes) { return platform::sha256Hex(bytes); }

// The key depends on the content alone: a file stored again under another name goes to the same
// key.
std::string BaseUploadService::contentAddressedKey(std::string_view hexDigest) {
  return std::string(kKeyPrefix) + std::string(hexDigest);
}

// Ignores the case of the extension, so "PDF" and "pdf" give the same type. An unknown or empty
// extension, or one with a leading dot, falls through to the general binary type.
std::string BaseUploadService::getContentType(std::string_view extension) {
  const std::string lower = lowerAscii(extension);
  for (const auto& [name, type] : kContentTypes) {
    if (name == lower) return std::string(type);
  }
  return "application/octet-stream";
}

Future<BaseUploadService::Bytes> BaseUploadService::readFileBytes(PlatformFile file) { return file.readAsBytes(); }

Future<BaseUploadService::ContentAddress> BaseUploadService::contentAddressOf(std::shared_ptr<const Bytes> bytes) {
  // Hashing a large file would hold up the calling loop, so it runs on a worker. The lambda
  // receives its own share of the buffer, which keeps the bytes alive until the hash is done.
  Future<std::string> hashing =
      platform::runOnWorker([](std::shared_ptr<const Bytes> shared) { return computeSha256Hex(*shared); }, bytes);
  std::string hex = co_await hashing;
  std::string key = contentAddressedKey(hex);
  co_return ContentAddress{std::move(hex), std::move(key)};
}

// With an existing object the lookup is skipped and the bytes are sent in every case, because the
// aim is to point that very record at the new content; reuse would return a different record.
Future<std::shared_ptr<S3Object>> BaseUploadService::uploadContent(std::shared_ptr<const Bytes> bytes,
                                                                   std::string contentType,
                                                                   std::shared_ptr<S3Object> existingObject,
                                                                   platform::CancellationToken cancellation) {
  // Taken before the first wait, so a missing bucket fails before any hashing, and the record
  // written at the end names this value.
  const std::string bucket = uploadBucket();
  Future<ContentAddress> addressing = contentAddressOf(bytes);
  ContentAddress address = co_await addressing;
  cancellation.throwIfCancelled();
  if (!existingObject) {
    Future<std::shared_ptr<S3Object>> lookingUp = reusableRecord(address.hex);
    std::shared_ptr<S3Object> known = co_await lookingUp;
    cancellation.throwIfCancelled();
    // Nothing is sent or changed in this case, and the content type passed in goes unused: the
    // same bytes offered under another type get the record with the type it already has.
    if (known) co_return known;
  }
  // The bytes go before the record, so a failed upload leaves no new record pointing at an absent
  // object. The shared pointer in this coroutine keeps the buffer alive during the wait.
  Future<void> uploading = ObjectStorage::uploadData(address.key, *bytes, cancellation);
  co_await uploading;
  // Stopping here leaves the object stored without a record. A later upload of the same content
  // finds the same key and can complete the pair.
  cancellation.throwIfCancelled();
  Json body = recordBody(bucket, address.key, contentType, static_cast<std::int64_t>(bytes->size()), address.hex);
  if (existingObject) {
    // Neither this request nor the create below takes the token, so a cancellation after the last
    // check no longer stops the record from being written.
    Future<std::shared_ptr<S3Object>> updating = S3ObjectApi::updateMetadata(existingObject, std::move(body));
    co_return co_await updating;
  }
  Future<std::shared_ptr<S3Object>> creating = S3ObjectApi::create(std::move(body));
  co_return co_await creating;
}

Future<std::shared_ptr<S3Object>> BaseUploadService::uploadToS3(PlatformFile file, std::string contentType,
                                                                std::shared_ptr<S3Object> existingObject,
                                                                platform::CancellationToken cancellation) {
  (void)uploadBucket();
  // A file in memory is sent from its own buffer, which its preview may share.
  Future<std::shared_ptr<const Bytes>> reading = file.sharedBytes();
  std::shared_ptr<const Bytes> bytes = co_await reading;
  cancellation.throwIfCancelled();
  // The bucket is checked again inside this call; the check at the top only spares reading the
  // file when no bucket is set.
  Future<std::shared_ptr<S3Object>> uploading =
      uploadContent(bytes, std::move(contentType), std::move(existingObject), cancellation);
  co_return co_await uploading;
}

Future<std::shared_ptr<S3Object>> BaseUploadService::uploadImageToS3(PlatformFile file,
                                                                     platform::CancellationToken cancellation) {
  try {
    // A name without an extension is treated as a JPEG, so "photo" is stored as image/jpeg. An
    // extension that is present but unknown gets the general binary type instead.
    const std::string extension = PlatformFileNameParts::extension(file.name()).value_or("jpg");
    Future<std::shared_ptr<S3Object>> uploading =
        uploadToS3(file, getContentType(extension), nullptr, std::move(cancellation));
    co_return co_await uploading;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    // The original exception type is lost here: an empty bucket, thrown as invalid_argument, also
    // arrives as a runtime_error. Cancellation is let through above to keep its type.
    throw std::runtime_error("Failed to upload to S3: " + errorText(std::current_exception()));
  }
}

Future<std::shared_ptr<S3Object>> BaseUploadService::uploadBytesToS3(Bytes bytes, std::string contentType,
                                                                     platform::CancellationToken cancellation) {
  // The bytes are moved, not copied, into a shared buffer. The upload takes over that pointer, so
  // the buffer outlives this function, which returns without waiting.
  auto shared = std::make_shared<const Bytes>(std::move(bytes));
  return uploadContent(std::move(shared), std::move(contentType), nullptr, std::move(cancellation));
}

Future<UploadedS3Data> BaseUploadService::uploadFileBytesToS3(PlatformFile file, std::string contentType,
                                                              platform::CancellationToken cancellation) {
  (void)uploadBucket();
  Future<Bytes> reading = readFileBytes(file);
  Bytes bytes = co_await reading;
  cancellation.throwIfCancelled();
  Future<UploadedS3Data> uploading =
      uploadBytesWithoutRecord(std::move(bytes), std::move(contentType), std::move(cancellation));
  co_return co_await uploading;
}

// Makes no lookup by hash, so content that is already stored is sent again to the same key.
Future<UploadedS3Data> BaseUploadService::uploadBytesWithoutRecord(Bytes bytes, std::string contentType,
                                                                   platform::CancellationToken cancellation) {
  std::string bucket = uploadBucket();
  auto shared = std::make_shared<const Bytes>(std::move(bytes));
  Future<ContentAddress> addressing = contentAddressOf(shared);
  ContentAddress address = co_await addressing;
  cancellation.throwIfCancelled();
  Future<void> uploading = ObjectStorage::uploadData(address.key, *shared, cancellation);
  co_await uploading;
  // The token is not checked after the upload, so once the bytes are stored the caller learns
  // where they are even if it fired in the meantime.
  co_return UploadedS3Data{.bucket = std::move(bucket),
                           .key = std::move(address.key),
                           .contentType = std::move(contentType),
                           .size = static_cast<std::int64_t>(shared->size()),
                           .fileHash = std::move(address.hex)};
}

// Only the file name is cleaned; folder and prefix go in unchanged. Folder "docs", prefix "a" and
// name "my file.pdf" at 1234 ms give "docs/a-1234-my_file.pdf". Unlike the content-addressed key
// this one varies with time, and two calls with equal arguments in the same millisecond give the
// same key.
std::string BaseUploadService::generateS3Key(std::string_view fileName, std::string_view folder,
                                             std::optional<std::string> prefix) {
  std::string safeName(fileName);
  for (char& c : safeName) {
    if (!isKeyCharacter(c)) c = '_';
  }
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::string key = std::string(folder) + "/";
  if (prefix) key += *prefix + "-";
  return key + std::to_string(milliseconds) + "-" + safeName;
}

std::string BaseUploadService::formatFileSize(std::int64_t bytes) { return formatByteSize(bytes); }

// Entries are compared exactly, with no change of case here, so they must be written in the form
// the extension helper returns. A file without an extension is refused, and an empty list allows
// nothing.
bool BaseUploadService::isFileTypeAllowed(const PlatformFile& file, const std::vector<std::string>& allowed) {
  const std::optional<std::string> extension = PlatformFileNameParts::extension(file.name());
  if (!extension) return false;
  for (const auto& entry : allowed) {
    if (entry == *extension) return true;
  }
  return false;
}

// Returns a list although one pick yields at most one file. Picking nothing gives an empty list,
// not an error.
Future<std::vector<PlatformFile>> BaseUploadService::pickFiles(platform::FileSelectorClient& selector) {
  PickFilesOptions options{.type = PickerFileType::custom, .allowedExtensions = std::vector<std::string>{"pdf"}};
  Future<std::optional<PlatformFile>> picking = FilePickerLock::pickFile(selector, std::move(options));
  std::optional<PlatformFile> picked;
  try {
    picked = co_await picking;
  } catch (const platform::CancelledError&) {
    // Kept apart from the handler below, which would otherwise report a cancellation as a failed
    // pick if its type derives from std::exception.
    throw;
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string("Failed to pick files: ") + error.what());
  }
  std::vector<PlatformFile> files;
  if (picked) files.push_back(std::move(*picked));
  co_return files;
}

}  // namespace tessarel
