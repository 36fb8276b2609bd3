#include "shared/src/models/assessment_type.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, AssessmentType::kCount> kWireValues{
    "BASICASSESSMENT", "DAMAGEASSESSMENT", "GENERALWORKASSESSMENT", "TENDERASSESSMENT", "PROJECTMANAGEMENT"};
constexpr std::array<std::string_view, AssessmentType::kCount> kLabels{
    "Rapid Assessment", "Damage Assessment", "General Work Assessment", "Tender Assessment", "Project Management",
};

}  // namespace

AssessmentType AssessmentType::fromString(std::optional<std::string_view> text) {
  if (!text) return damageAssessment;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : damageAssessment;
}

std::string_view AssessmentType::toJson() const { return kWireValues[value_]; }

std::string AssessmentType::toString() const { return std::string(label()); }

std::string_view AssessmentType::label() const { return kLabels[value_]; }

void to_json(Json& json, AssessmentType value) { json = value.toJson(); }

}  // namespace tessarel
