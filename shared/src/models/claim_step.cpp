#include "shared/src/models/claim_step.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, ClaimStep::kCount> kWireValues{"DESCRIBE", "EVIDENCE", "DETAILS", "REVIEW",
                                                                      "SUBMITTED"};
constexpr std::array<std::string_view, ClaimStep::kCount> kNames{"describe", "evidence", "details", "review",
                                                                 "submitted"};
constexpr std::array<std::string_view, ClaimStep::kCount> kDescriptions{
    "Tell us what happened in your own words. Our AI assistant will guide you through the process.",
    "Upload photos and documents that support your claim. Take clear pictures of any damage or relevant items.",
    "Provide additional details such as dates, locations, and contact information to complete your claim.",
    "Review all the information you've provided and submit your claim for processing.",
    "Your claim has been successfully submitted and is being processed.",
};

}  // namespace

ClaimStep ClaimStep::fromJsonString(std::optional<std::string_view> text) {
  if (!text) return describe;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : describe;
}

std::string_view ClaimStep::toJson() const { return kWireValues[value_]; }

std::string ClaimStep::toString() const { return memberText("ClaimStep", kNames[value_]); }

std::string_view ClaimStep::description() const { return kDescriptions[value_]; }

void to_json(Json& json, ClaimStep value) { json = value.toJson(); }

}  // namespace tessarel
