/*
 * Maps assessment kinds to their wire values and user labels through one constant table. Parsing,
 * listing, writing and labelling all consult it, so a new kind needs an enum value and a row here.
 */
#include "shared/src/models/assessment_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// Building the table in a lambda that is called at once keeps the short enum names out of the rest
// of the file.
constexpr auto kAssessmentTypeMembers = [] {
  using enum AssessmentType::Value;
  return wireTable<AssessmentType>(
      "AssessmentType",
      {
          {basicAssessment, "BASICASSESSMENT", "basicAssessment", "Rapid Assessment"},
          {damageAssessment, "DAMAGEASSESSMENT", "damageAssessment", "Damage Assessment"},
          {generalWorkAssessment, "GENERALWORKASSESSMENT", "generalWorkAssessment", "General Work Assessment"},
          {tenderAssessment, "TENDERASSESSMENT", "tenderAssessment", "Tender Assessment"},
          {projectManagement, "PROJECTMANAGEMENT", "projectManagement", "Project Management"},
      },
      {.fallback = damageAssessment});
}();

}  // namespace

AssessmentType AssessmentType::fromString(std::optional<std::string_view> text) {
  return kAssessmentTypeMembers.parse(text);
}

std::span<const AssessmentType> AssessmentType::values() { return kAssessmentTypeMembers.values(); }

std::string_view AssessmentType::toJson() const { return kAssessmentTypeMembers[*this].wire; }

// Gives the label, not the wire value, so the text does not survive a round trip: "Tender
// Assessment" matches no wire value and `fromString` would turn it into damageAssessment.
std::string AssessmentType::toString() const { return std::string(label()); }

std::string_view AssessmentType::label() const { return kAssessmentTypeMembers[*this].label; }

void to_json(Json& json, AssessmentType value) { json = value.toJson(); }

}  // namespace tessarel
