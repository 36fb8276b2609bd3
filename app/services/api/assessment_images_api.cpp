/*
 * Reads, creates, updates, analyses and deletes the photos of an assessment over REST. Most
 * methods only wrap a pending response in the shared reply helpers. Deletion has its own path: a
 * failed request is examined by conflictOf, and a 409 whose body describes a conflict is turned
 * into an exception that carries the counts and cost, so the caller can ask the user and call
 * again with cascade.
 */
#include "app/services/api/assessment_images_api.h"

#include "platform/http/url_encoding.h"
#include "platform/json/json_rules.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// The fallback for requiresConfirmation equals the member's default, so a conflict that leaves it
// out still asks for confirmation.
constexpr auto kConflictFields =
    recordFields(field("requiresConfirmation", &ImageDeleteConflict::requiresConfirmation, flag.orElse(true)),
                 field("damageItemCount", &ImageDeleteConflict::damageItemCount, integer),
                 field("lineItemCount", &ImageDeleteConflict::lineItemCount, integer),
                 field("totalCost", &ImageDeleteConflict::totalCost, number));

std::string imageUrl(const std::string& imageId, const std::string& rest = {}) {
  return goApiUrl("/go-api/assessment-images/" + platform::encodePathSegment(imageId) + rest);
}

// The conflict a 409 body describes, or none when the body is no conflict description.
std::optional<ImageDeleteConflict> conflictOf(const ApiError& error) {
  // The details can hold something other than text, in which case get_if gives null. The pointer
  // refers into `error` and is valid only as long as that lives.
  const auto* body = std::get_if<std::string>(&error.details());
  if (error.code() != "HTTP_409" || !body || body->empty()) return std::nullopt;
  const std::optional<Json> value = parseJsonOrNone(*body);
  if (!value || !value->is_object()) return std::nullopt;
  // A body of the wrong shape counts as no conflict: {"damageItemCount": "3"} raises JsonTypeError
  // here, gives none, and the caller then sees the original ApiError.
  try {
    return ImageDeleteConflict::fromJson(*value);
  } catch (const Json::exception&) {
    return std::nullopt;
  } catch (const JsonTypeError&) {
    return std::nullopt;
  }
}

platform::Future<void> deletion(platform::Future<HttpResponse> sending) {
  std::optional<ImageDeleteConflict> conflict;
  try {
    (void)co_await sending;
    co_return;
  } catch (const ApiError& error) {
    conflict = conflictOf(error);
    // A bare throw passes on the caught exception itself, with its own type and details.
    if (!conflict) throw;
  }
  // Reached only with a conflict, since success returns and other failures have left already.
  throw ImageDeleteConflictException(*conflict);
}

}  // namespace

ImageDeleteConflict ImageDeleteConflict::fromJson(const Json& object) {
  ImageDeleteConflict conflict;
  readFields<kConflictFields>(conflict, object);
  return conflict;
}

// The text is built once and stored because what() returns a pointer into it and, being noexcept,
// should not have to allocate.
ImageDeleteConflictException::ImageDeleteConflictException(ImageDeleteConflict conflict)
    : conflict_(conflict),
      text_(std::string("ImageDeleteConflictException: requiresConfirmation=") +
            (conflict.requiresConfirmation ? "true" : "false")) {}

AssessmentImagesApi::AssessmentImagesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<AssessmentImage> AssessmentImagesApi::getById(std::string imageId) {
  return recordReply<AssessmentImage>(client_->get(imageUrl(imageId), "getAssessmentImage"));
}

platform::Future<AssessmentImage> AssessmentImagesApi::create(Json body) {
  return recordReply<AssessmentImage>(
      unlessRefused(client_->post(goApiUrl("/go-api/assessment-images"), body, "createAssessmentImage")));
}

platform::Future<AssessmentImage> AssessmentImagesApi::update(std::string imageId, Json body) {
  return recordReply<AssessmentImage>(unlessRefused(client_->patch(imageUrl(imageId), body, "updateAssessmentImage")));
}

platform::Future<void> AssessmentImagesApi::triggerMetadataAnalysis(std::string imageId,
                                                                    std::optional<std::string> assessmentContext,
                                                                    std::optional<double> exifAuthenticity,
                                                                    std::optional<std::string> exifMetadata) {
  Json body = Json::object();
  // A value that is not set leaves its key out; with none set, the body is an empty object.
  putIfSet(body, "exifAuthenticity", exifAuthenticity);
  putIfSet(body, "exifMetadata", exifMetadata);
  putIfSet(body, "assessmentContext", assessmentContext);
  return emptyReply(unlessRefused(client_->post(imageUrl(imageId, "/analyze"), body, "triggerImageMetadataAnalysis")));
}

platform::Future<void> AssessmentImagesApi::delete_(std::string imageId, bool cascade) {
  // Without cascade the URL has no query at all. The response goes to deletion() directly, which
  // needs the ApiError to recognise a conflict.
  return deletion(
      client_->delete_(imageUrl(imageId, cascade ? "?cascade=true" : ""), std::nullopt, "deleteAssessmentImage"));
}

}  // namespace tessarel
