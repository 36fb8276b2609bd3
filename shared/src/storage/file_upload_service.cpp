/*
 * Carries one file through reading, storing, registering and indexing, each step using the result
 * of the one before. uploadAndIndexFile drives the sequence and leaves registration to a callback;
 * uploadUserFile supplies a callback for the user's library and reuses the rest. Failures weigh
 * differently by step: before an id exists they end the call or give none, whereas a failed index
 * request is only logged because the file is already registered. Work finished before a later
 * failure or cancellation is not undone here.
 */
#include "shared/src/storage/file_upload_service.h"

#include <stdexcept>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/files/error_text.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/user_files_api.h"

namespace tessarel {
namespace {

using platform::Future;

Json indexBody() {
  Json body = Json::object();
  body["extractLineItems"] = true;
  body["extractMeasurements"] = true;
  body["ocrText"] = true;
  return body;
}

// An empty assessment id is treated as absent, since it would leave an empty path segment. Ids are
// encoded one by one before joining, which keeps the separators intact: "a1" and "f9" give
// "/go-api/assessment/a1/file/f9/index", and "f9" alone "/go-api/files/f9/index".
std::string indexPath(const std::optional<std::string>& assessmentId, const std::string& fileId) {
  if (assessmentId && !assessmentId->empty()) {
    return "/go-api/assessment/" + platform::encodePathSegment(*assessmentId) + "/file/" +
           platform::encodePathSegment(fileId) + "/index";
  }
  return "/go-api/files/" + platform::encodePathSegment(fileId) + "/index";
}

// Stores the bytes and describes them for the register callback.
Future<UploadedFileData> storeContent(BaseUploadService::Bytes bytes, std::string name, std::string contentType,
                                      bool useS3Object, platform::CancellationToken cancellation) {
  // Taken before the bytes are moved into the upload, after which the vector's size no longer
  // tells anything.
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (useS3Object) {
    Future<std::shared_ptr<S3Object>> uploading =
        BaseUploadService::uploadBytesToS3(std::move(bytes), contentType, cancellation);
    std::shared_ptr<S3Object> record = co_await uploading;
    // Bucket, key and hash come from the record, which may be a reused one; the name, content type
    // and size describe the file at hand.
    co_return UploadedFileData{.name = std::move(name),
                               .bucket = record->bucket,
                               .key = record->key,
                               .contentType = std::move(contentType),
                               .size = size,
                               .fileHash = record->fileHash.value_or(""),
                               .s3Object = record};
  }
  Future<UploadedS3Data> uploading =
      BaseUploadService::uploadBytesWithoutRecord(std::move(bytes), contentType, cancellation);
  UploadedS3Data stored = co_await uploading;
  co_return UploadedFileData{.name = std::move(name),
                             .bucket = std::move(stored.bucket),
                             .key = std::move(stored.key),
                             .contentType = std::move(contentType),
                             .size = size,
                             .fileHash = std::move(stored.fileHash),
                             .s3Object = nullptr};
}

// A library upload whose registration failed (logged by the client) ends with none, as any other upload without id.
Future<std::optional<std::string>> registerInLibrary(std::shared_ptr<HttpClientWrapper> client,
                                                     UserFileRegistration file,
                                                     platform::CancellationToken cancellation) {
  // Only ApiError becomes none; other exceptions pass through to uploadAndIndexFile and fail the
  // call.
  try {
    Future<std::optional<std::string>> registering =
        UserFilesApi(std::move(client), std::move(cancellation)).registerUserFile(std::move(file));
    co_return co_await registering;
  } catch (const ApiError&) {
  }
  co_return std::nullopt;
}

}  // namespace

// `s3Object` stays out of the body and is there only for the callback's own use.
Json UploadedFileData::registrationBody() const {
  Json body = Json::object();
  body["name"] = name;
  body["bucket"] = bucket;
  body["key"] = key;
  body["contentType"] = contentType;
  body["size"] = size;
  body["fileHash"] = fileHash;
  return body;
}

Future<std::optional<std::string>> FileUploadService::uploadAndIndexFile(std::optional<std::string> assessmentId,
                                                                         std::shared_ptr<HttpClientWrapper> client,
                                                                         bool useS3Object, PlatformFile file,
                                                                         RegisterUploadedFile registerFile,
                                                                         std::optional<std::string> contentType,
                                                                         platform::CancellationToken cancellation) {
  Future<BaseUploadService::Bytes> reading = BaseUploadService::readFileBytes(file);
  BaseUploadService::Bytes bytes = co_await reading;
  // Reading takes no token, so a cancellation during it is noticed here, before anything is
  // stored.
  cancellation.throwIfCancelled();
  // A content type given by the caller wins, even over a known extension. A name such as "plan",
  // without an extension, is looked up as the empty one and becomes "application/octet-stream".
  const std::string type =
      contentType ? *contentType
                  : BaseUploadService::getContentType(PlatformFileNameParts::extension(file.name()).value_or(""));
  Future<UploadedFileData> storing = storeContent(std::move(bytes), file.name(), type, useS3Object, cancellation);
  UploadedFileData data = co_await storing;
  Future<std::optional<std::string>> registering = registerFile(std::move(data));
  std::optional<std::string> id = co_await registering;
  // The callback receives no token, so this is the first check after it. It precedes the test for
  // none, so a cancelled call reports the cancellation; a registration already made stays in the
  // backend.
  cancellation.throwIfCancelled();
  if (!id) {
    logWarning("FileUploadService: register returned null for " + file.name());
    co_return std::nullopt;
  }
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine's frame. Captures would live in the lambda object, which is gone at the end of this
  // statement while the coroutine may still be waiting.
  Future<void> attempt = [](std::optional<std::string> assessmentId, std::shared_ptr<HttpClientWrapper> client,
                            platform::CancellationToken cancellation, std::optional<std::string> id) -> Future<void> {
    Future<void> indexing = indexFile(assessmentId, client, *id, cancellation);
    co_await indexing;
  }(std::move(assessmentId), std::move(client), std::move(cancellation), id);
  // The failure arrives as a pointer instead of being thrown, null meaning success, so the id is
  // still answered below.
  const std::exception_ptr indexFailure = co_await platform::failureOf(attempt);
  if (indexFailure) {
    logWarning("FileUploadService: indexing failed for " + *id + " \u2014 " + errorText(indexFailure) +
               " (upload succeeded)");
  }
  co_return id;
}

Future<void> FileUploadService::indexFile(std::optional<std::string> assessmentId,
                                          std::shared_ptr<HttpClientWrapper> client, std::string fileId,
                                          platform::CancellationToken cancellation) {
  Future<HttpResponse> posting = client->post(goApiUrl(indexPath(assessmentId, fileId)), indexBody(), "indexFile", {},
                                              {}, std::move(cancellation));
  HttpResponse response = co_await posting;
  // A reply with a refusing status is still a reply, so it is turned into an exception here.
  // uploadAndIndexFile logs it; a direct caller of indexFile receives it.
  if (!platform::isSuccessStatus(response.statusCode())) {
    throw std::runtime_error("indexFile failed: " + refusalText(response.statusCode(), response.body()));
  }
}

Future<std::optional<std::string>> FileUploadService::uploadUserFile(std::shared_ptr<HttpClientWrapper> client,
                                                                     PlatformFile file,
                                                                     std::optional<std::string> folder,
                                                                     platform::CancellationToken cancellation) {
  // Captured by copy because the callback runs after this function has returned, once the file is
  // stored. The hash and `s3Object` are not passed on to the library registration.
  RegisterUploadedFile registerFile = [client, folder, cancellation](UploadedFileData data) {
    return registerInLibrary(client,
                             UserFileRegistration{.name = std::move(data.name),
                                                  .bucket = std::move(data.bucket),
                                                  .key = std::move(data.key),
                                                  .contentType = std::move(data.contentType),
                                                  .size = data.size,
                                                  .folder = folder},
                             cancellation);
  };
  // No assessment id selects the "/go-api/files/" route, false stores without a record, and the
  // absent content type is derived from the extension. This function is no coroutine: it hands
  // back the inner future, so failures arrive unchanged.
  return uploadAndIndexFile(std::nullopt, client, false, std::move(file), std::move(registerFile), std::nullopt,
                            std::move(cancellation));
}

}  // namespace tessarel
