#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/claim_step.h"
#include "shared/src/models/event_type.h"

namespace tessarel {

class Assessment;
class ClaimPhoto;
class Property;
class S3Object;

// One insurance claim raised on a property.
class Event : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  Event(const Event&) = default;
  Event(Event&&) noexcept;
  Event& operator=(const Event&) = default;
  Event& operator=(Event&&) noexcept = default;
  ~Event() override;
  Event() = default;
  explicit Event(std::optional<std::string> id) : BaseModelWithStatus(std::move(id)) {}

  // "id" must be text; null "eventType" and "currentStep" stay none. Throws JsonTypeError, DateFormatError or a
  // nested reader's error and makes no claim.
  [[nodiscard]] static Event fromJson(const Json& object);
  // The base form, then the set fields, the non-empty lists. A claim met again while it is being written is
  // written as {"id": ...}.
  [[nodiscard]] Json toJson() const override;
  // The base entries, then every own key set or not, then the dates.
  [[nodiscard]] FieldMap toMap() const override;

  // The details text decoded as a JSON object; an empty object for none, other JSON or text that is no JSON.
  [[nodiscard]] Json extractedDetailsMap() const;

  std::optional<std::string> name;
  std::optional<std::string> claimNumber;
  std::optional<DateTime> dateOfClaim;
  std::optional<DateTime> dateOfLoss;
  std::optional<DateTime> dateOfMakeSafe;
  std::optional<bool> isMakeSafe;
  std::optional<std::string> weather;
  std::optional<std::string> description;
  std::optional<EventType> eventType;
  std::optional<std::string> incidentType;
  std::optional<std::string> claimSummary;
  std::optional<std::string> extractedDetails;  // a JSON object as text, kept as received
  std::optional<ClaimStep> currentStep;
  std::shared_ptr<Property> property;
  std::vector<std::shared_ptr<Assessment>> assessments;
  std::vector<std::shared_ptr<ClaimPhoto>> images;
  std::vector<std::shared_ptr<S3Object>> documents;
};

}  // namespace tessarel
