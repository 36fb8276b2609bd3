#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class AssessmentImage;
class HttpClientWrapper;

// Why the backend refused to delete a photo: what a deletion with cascade would also remove.
struct ImageDeleteConflict {
  // "damageItemCount" and "lineItemCount" must be JSON integers, "totalCost" any number; a wrong type throws
  // JsonTypeError.
  [[nodiscard]] static ImageDeleteConflict fromJson(const Json& object);

  bool requiresConfirmation = true;
  std::int64_t damageItemCount = 0;
  std::int64_t lineItemCount = 0;
  double totalCost = 0.0;
};

// The refusal of an image deletion, for the caller to confirm and delete again with cascade. Not an ApiError.
class ImageDeleteConflictException : public std::exception {
 public:
  explicit ImageDeleteConflictException(ImageDeleteConflict conflict);

  [[nodiscard]] const ImageDeleteConflict& conflict() const { return conflict_; }
  // "ImageDeleteConflictException: requiresConfirmation=true" (or "false").
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  ImageDeleteConflict conflict_;
  std::string text_;
};

// An assessment's photos. Holds only the HTTP client; calls under way do not need the object. Main loop only.
class AssessmentImagesApi {
 public:
  explicit AssessmentImagesApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<AssessmentImage> getById(std::string imageId);
  [[nodiscard]] platform::Future<AssessmentImage> create(Json body);
  [[nodiscard]] platform::Future<AssessmentImage> update(std::string imageId, Json body);
  // Asks for the analysis of a fresh photo; the results reach the assessment later. Only the given values are sent.
  [[nodiscard]] platform::Future<void> triggerMetadataAnalysis(std::string imageId,
                                                               std::optional<std::string> assessmentContext = {},
                                                               std::optional<double> exifAuthenticity = {},
                                                               std::optional<std::string> exifMetadata = {});
  // A 409 that describes the conflict fails with ImageDeleteConflictException; any other failure passes unchanged.
  [[nodiscard]] platform::Future<void> delete_(std::string imageId, bool cascade = false);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
