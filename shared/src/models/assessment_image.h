#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

class Assessment;
class DamageItem;
class ImageMeasurementResult;
class LineItem;
class S3Object;
class Usage;

// A photo of an assessment: the stored image, the room it shows, the AI's summary and suggestions, the damage
// found on it, its line items and measurement runs, and the state of its two background analyses.
class AssessmentImage : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  AssessmentImage(const AssessmentImage&) = default;
  AssessmentImage(AssessmentImage&&) noexcept;
  AssessmentImage& operator=(const AssessmentImage&) = default;
  AssessmentImage& operator=(AssessmentImage&&) noexcept = default;
  ~AssessmentImage() override;
  AssessmentImage() : BaseModelWithStatus(std::string()) {}

  // Absent and null give none and empty lists ("" id). A mistyped value or a failing nested record throws.
  [[nodiscard]] static AssessmentImage fromJson(const Json& object);
  // The body that the backend answers a registration with: a JSON object, else JsonTypeError (no body,
  // an array, null).
  [[nodiscard]] static AssessmentImage fromCreateResponse(const std::optional<Json>& body);
  // The base keys, then the set fields; "isChecked" always (null for none), lists only when not empty.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every own field, set or not.
  [[nodiscard]] FieldMap toMap() const override;

  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> location;  // photos with the same text form one group in the workspace
  std::optional<std::string> summary;
  std::shared_ptr<S3Object> image;
  std::optional<bool> isChecked;
  std::vector<std::shared_ptr<DamageItem>> damageItems;
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::shared_ptr<Assessment> assessment;
  std::vector<std::shared_ptr<Usage>> usages;
  std::vector<std::shared_ptr<ImageMeasurementResult>> imageMeasurementResults;
  std::optional<double> authenticity;
  std::optional<double> relevanceScore;
  std::optional<std::string> suggestions;
  // The two analyses' states as the backend writes them, free text.
  std::optional<std::string> metadataAnalysisStatus;
  std::optional<std::string> metadataAnalysisError;
  std::optional<std::string> measurementAnalysisStatus;
  std::optional<std::string> measurementAnalysisError;
};

}  // namespace tessarel
