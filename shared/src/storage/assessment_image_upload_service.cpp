/*
 * Turns picked files into assessment images in two steps: the content is stored first, then an
 * image record that refers to the stored object is posted. A batch runs the single upload for one
 * file at a time and keeps what succeeded. Deletion goes the other way, first the server and then
 * the list in memory. Cancellation passes through every layer unchanged, while other failures gain
 * a prefix at each layer until the batch loop logs them or the caller receives an ApiError.
 */
#include "shared/src/storage/assessment_image_upload_service.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"

namespace tessarel {
namespace {

using platform::Future;

// The metadata's value under `key` when present and not null.
const Json* metadataValue(const Json& metadata, const char* key) {
  // Metadata that is not an object counts as having no values. The returned pointer refers into
  // the metadata and is valid only while that is alive and unchanged.
  if (!metadata.is_object()) return nullptr;
  const auto found = metadata.find(key);
  return found == metadata.end() || found->is_null() ? nullptr : &*found;
}

Json creationBody(const Json& metadata, const std::string& fileName, const S3Object& stored,
                  const Assessment& assessment) {
  Json body = Json::object();
  const Json* name = metadataValue(metadata, "name");
  // The file name stands in only for a missing or null name; an empty string is kept as given.
  body["name"] = name ? *name : Json(fileName);
  body["isChecked"] = false;
  body["status"] = "NOT_STARTED";
  body["image"] = Json{{"id", stored.id.value_or("")}};
  body["assessment"] = Json{{"id", assessment.id.value_or("")}};
  for (const char* key : {"description", "location", "authenticity"}) {
    // An absent value leaves its key out of the body instead of sending null.
    if (const Json* value = metadataValue(metadata, key)) body[key] = *value;
  }
  return body;
}

Future<std::shared_ptr<AssessmentImage>> createImage(Json body, platform::CancellationToken cancellation) {
  try {
    Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    std::shared_ptr<HttpClientWrapper> client = co_await reading;
    // The token may have fired while the client was being obtained; stopping here keeps the record
    // from being posted at all.
    cancellation.throwIfCancelled();
    Future<HttpResponse> posting = client->post(goApiUrl("/go-api/assessment-images"), std::move(body),
                                                "createAssessmentImage", {}, {}, cancellation);
    HttpResponse response = co_await posting;
    co_return std::make_shared<AssessmentImage>(AssessmentImage::fromCreateResponse(response.json()));
  } catch (const platform::CancelledError&) {
    // Rethrown as it is, because the handler below would turn it into a runtime_error and the
    // callers could no longer tell a cancellation from a failure.
    throw;
  } catch (...) {
    throw std::runtime_error("Failed to create assessment image: " + errorText(std::current_exception()));
  }
}

}  // namespace

Future<std::vector<std::shared_ptr<AssessmentImage>>> AssessmentImageUploadService::uploadImages(
    std::shared_ptr<Assessment> assessment, Json metadata, std::vector<PlatformFile> files,
    platform::CancellationToken cancellation) {
  // Holds successes only, in file order. With three files of which the second fails it has two
  // entries, so its indexes do not match those of the files.
  std::vector<std::shared_ptr<AssessmentImage>> created;
  for (const PlatformFile& file : files) {
    try {
      Future<std::shared_ptr<AssessmentImage>> uploading = uploadSingleImage(assessment, metadata, file, cancellation);
      created.push_back(co_await uploading);
    } catch (const platform::CancelledError&) {
      // A cancellation ends the whole batch. Images created before it stay on the server, but the
      // caller does not get them back.
      throw;
    } catch (...) {
      logError("Error uploading image " + file.name() + ": " + errorText(std::current_exception()));
    }
  }
  co_return created;
}

Future<std::shared_ptr<AssessmentImage>> AssessmentImageUploadService::uploadSingleImage(
    std::shared_ptr<Assessment> assessment, Json metadata, PlatformFile file,
    platform::CancellationToken cancellation) {
  try {
    Future<std::shared_ptr<S3Object>> storing = BaseUploadService::uploadImageToS3(file, cancellation);
    std::shared_ptr<S3Object> stored = co_await storing;
    // The body needs the id of the stored object, so this cannot run alongside the upload. If it
    // fails, the stored object stays where it is.
    Future<std::shared_ptr<AssessmentImage>> creating =
        createImage(creationBody(metadata, file.name(), *stored, *assessment), cancellation);
    std::shared_ptr<AssessmentImage> image = co_await creating;
    // Replaces whatever the create response held for the image with the record obtained from the
    // upload.
    image->image = stored;
    co_return image;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    throw ApiError("Failed to upload image: " + errorText(std::current_exception()), kUploadErrorCode);
  }
}

Future<void> AssessmentImageUploadService::deleteImage(std::shared_ptr<Assessment> assessment,
                                                       std::shared_ptr<AssessmentImage> image) {
  try {
    Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    std::shared_ptr<HttpClientWrapper> client = co_await reading;
    // Used in two forms: encoded in the request path, and unencoded when compared with the ids in
    // the list.
    const std::string id = image->id.value_or("");
    Future<HttpResponse> deleting =
        client->delete_(goApiUrl("/go-api/assessment-images/" + platform::encodePathSegment(id)), std::nullopt,
                        "deleteAssessmentImage");
    (void)co_await deleting;
    if (assessment) {
      // Reached only once the request has succeeded. Null entries in the list are skipped by the
      // comparison and stay in place.
      std::erase_if(assessment->images,
                    [&id](const std::shared_ptr<AssessmentImage>& held) { return held && held->id == id; });
    }
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    throw ApiError("Failed to delete image: " + errorText(std::current_exception()), kDeleteErrorCode);
  }
}

}  // namespace tessarel
