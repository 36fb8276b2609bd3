#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The kind of an assessment, read from the assessment's category text.
class AssessmentType {
 public:
  enum Value : std::uint8_t {
    basicAssessment,
    damageAssessment,
    generalWorkAssessment,
    tenderAssessment,
    projectManagement
  };

  constexpr AssessmentType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const AssessmentType> values();

  // Case-blind on the wire values; none and any other text give damageAssessment.
  [[nodiscard]] static AssessmentType fromString(std::optional<std::string_view> text);
  // The wire value, "BASICASSESSMENT".
  [[nodiscard]] std::string_view toJson() const;
  // The label, as shown to users.
  [[nodiscard]] std::string toString() const;
  [[nodiscard]] std::string_view label() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, AssessmentType value);

}  // namespace tessarel
