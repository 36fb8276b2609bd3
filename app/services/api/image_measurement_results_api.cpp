/*
 * Reads and changes measurement results and annotations over HTTP, and starts the analysis of a
 * photo. Small URL builders place an encoded id under the path of its kind, and the methods pass
 * the pending response to a helper that decodes a record, a list or nothing. Most of the methods
 * only forward; findById is a coroutine built on getById that turns one kind of failure into an
 * empty result.
 */
#include "app/services/api/image_measurement_results_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// `rest` is appended as it stands, so it must be a ready path that starts with a slash: the id "a
// b" with "/analyze-measurement" ends in "/a%20b/analyze-measurement".
std::string measuredImageUrl(const std::string& imageId, const std::string& rest) {
  return goApiUrl("/go-api/assessment-images/" + platform::encodePathSegment(imageId) + rest);
}

std::string resultUrl(const std::string& resultId) {
  return goApiUrl("/go-api/image-measurement-results/" + platform::encodePathSegment(resultId));
}

std::string annotationUrl(const std::string& annotationId) {
  return goApiUrl("/go-api/annotations/" + platform::encodePathSegment(annotationId));
}

platform::Future<std::vector<std::shared_ptr<ImageMeasurementResult>>> resultList(
    platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> reply = response.json();
  if (!reply) co_return std::vector<std::shared_ptr<ImageMeasurementResult>>{};
  // The list has to be the reply itself. An object such as {"results": []} is refused with an
  // error that names the type found, and is not taken for an empty list.
  if (!reply->is_array()) throw JsonTypeError("reply", "array", jsonTypeName(*reply));
  co_return decodeObjects<ImageMeasurementResult>(*reply);
}

}  // namespace

ImageMeasurementResultsApi::ImageMeasurementResultsApi(std::shared_ptr<HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<ImageMeasurementResult>>>
ImageMeasurementResultsApi::listForAssessmentImage(std::string imageId) {
  return resultList(
      client_->get(measuredImageUrl(imageId, "/image-measurement-results"), "listAssessmentImageMeasurementResults"));
}

platform::Future<ImageMeasurementResult> ImageMeasurementResultsApi::create(Json body) {
  return recordReply<ImageMeasurementResult>(
      client_->post(goApiUrl("/go-api/image-measurement-results"), body, "createImageMeasurementResult"));
}

platform::Future<ImageMeasurementResult> ImageMeasurementResultsApi::update(std::string resultId, Json body) {
  return recordReply<ImageMeasurementResult>(client_->patch(resultUrl(resultId), body, "updateImageMeasurementResult"));
}

platform::Future<ImageMeasurementResult> ImageMeasurementResultsApi::getById(std::string resultId) {
  return recordReply<ImageMeasurementResult>(client_->get(resultUrl(resultId), "getImageMeasurementResult"));
}

// Uses the object only to call getById, before the first co_await; what comes after works on the
// coroutine's own frame.
platform::Future<std::optional<ImageMeasurementResult>> ImageMeasurementResultsApi::findById(std::string resultId) {
  // Declared outside the try block, so that it is still there, and empty, when a 404 has been
  // caught and the co_return below is reached.
  std::optional<ImageMeasurementResult> result;
  try {
    platform::Future<ImageMeasurementResult> fetching = getById(std::move(resultId));
    result.emplace(co_await fetching);
  } catch (...) {
    // std::current_exception() gives the failure only while it is being handled, so the test
    // belongs inside this block. The bare throw passes on the same exception with its type intact.
    if (!isNotFoundError(std::current_exception())) throw;
  }
  co_return result;
}

platform::Future<void> ImageMeasurementResultsApi::delete_(std::string resultId) {
  return emptyReply(client_->delete_(resultUrl(resultId), std::nullopt, "deleteImageMeasurementResult"));
}

platform::Future<void> ImageMeasurementResultsApi::triggerMeasurementAnalysis(std::string imageId,
                                                                              std::optional<std::string> scaleReference,
                                                                              std::optional<std::string> userPrompt) {
  // Made an object at once, so that a call with neither value still sends {} and not null.
  Json body = Json::object();
  putIfSet(body, "userPrompt", userPrompt);
  putIfSet(body, "scaleReference", scaleReference);
  return emptyReply(
      client_->post(measuredImageUrl(imageId, "/analyze-measurement"), body, "triggerImageMeasurementAnalysis"));
}

platform::Future<void> ImageMeasurementResultsApi::updateAnnotation(std::string annotationId, Json body) {
  // Unlike update, this gives no decoded record back: the caller learns only that the change
  // succeeded or failed. The annotation is found by its own id, without that of its result.
  return emptyReply(client_->patch(annotationUrl(annotationId), body, "updateAnnotation"));
}

platform::Future<void> ImageMeasurementResultsApi::deleteAnnotation(std::string annotationId) {
  return emptyReply(client_->delete_(annotationUrl(annotationId), std::nullopt, "deleteAnnotation"));
}

}  // namespace tessarel
