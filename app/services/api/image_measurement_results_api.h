#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
class ImageMeasurementResult;

// The measurement results drawn on photos and PDF pages, their single annotations, and the agent's measuring of a
// photo. Holds only the HTTP client; calls under way do not need the object. Main loop only.
class ImageMeasurementResultsApi {
 public:
  explicit ImageMeasurementResultsApi(std::shared_ptr<HttpClientWrapper> client);

  // A top-level list; an empty body gives an empty list, elements that are no objects are skipped.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<ImageMeasurementResult>>> listForAssessmentImage(
      std::string imageId);
  [[nodiscard]] platform::Future<ImageMeasurementResult> create(Json body);
  [[nodiscard]] platform::Future<ImageMeasurementResult> update(std::string resultId, Json body);
  [[nodiscard]] platform::Future<ImageMeasurementResult> getById(std::string resultId);
  // getById, with a result gone meanwhile (an ApiError "HTTP_404") as none; any other failure passes unchanged.
  [[nodiscard]] platform::Future<std::optional<ImageMeasurementResult>> findById(std::string resultId);
  [[nodiscard]] platform::Future<void> delete_(std::string resultId);
  // The results arrive later as new measurement results of the photo. Only the given values are sent.
  [[nodiscard]] platform::Future<void> triggerMeasurementAnalysis(std::string imageId,
                                                                  std::optional<std::string> scaleReference = {},
                                                                  std::optional<std::string> userPrompt = {});
  [[nodiscard]] platform::Future<void> updateAnnotation(std::string annotationId, Json body);
  [[nodiscard]] platform::Future<void> deleteAnnotation(std::string annotationId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
