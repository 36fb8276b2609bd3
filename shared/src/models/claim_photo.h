#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

class S3Object;

// One evidence photo of an insurance claim, with the user's feedback, the backend's relevance judgement and
// scores, and free-form metadata.
class ClaimPhoto : public BaseModelWithStatus {
 public:
  ClaimPhoto() : BaseModelWithStatus(std::string()) {}

  // Absent and null give none ("" id, empty metadata). Scores take numbers or numeric text (text that is no
  // number reads as none); "metadata" takes an object or its JSON text and never fails. Other mistyped values
  // throw JsonTypeError; errors of the stored photo pass through.
  [[nodiscard]] static ClaimPhoto fromJson(const Json& object);
  // The base keys, then the set fields; "metadata" as the JSON text of its object, when not empty.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every own field, set or not; the metadata as a JSON object.
  [[nodiscard]] FieldMap toMap() const override;

  // The name, even when empty; else the last "/"-separated part of the stored key; else "Evidence Photo".
  [[nodiscard]] std::string displayName() const;

  std::optional<std::string> name;
  std::optional<std::string> description;
  std::shared_ptr<S3Object> s3Object;
  std::optional<std::string> userFeedback;
  std::optional<bool> isRelevant;
  std::optional<double> qualityScore;
  std::optional<double> relevanceScore;
  Json metadata = Json::object();  // always an object
};

}  // namespace tessarel
