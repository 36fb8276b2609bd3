/*
 * Turns the steps of the claim wizard into wire texts and back, and supplies the guidance shown at
 * each step. One compile-time table holds a row per step, and the methods below are lookups in it,
 * so they cannot disagree on a text. A new step needs both an enumerator in the header and a row
 * here.
 */
#include "shared/src/models/claim_step.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// Building the table inside a lambda keeps `using enum` local, so bare names such as details and
// review do not spill into the namespace.
constexpr auto kClaimStepMembers = [] {
  using enum ClaimStep::Value;
  // The empty braces hold the places of columns that come before the guidance text, which
  // description() reads as the row's detail.
  return wireTable<ClaimStep>(
      "ClaimStep",
      {
          {describe,
           "DESCRIBE",
           "describe",
           {},
           {},
           "Tell us what happened in your own words. Our AI assistant will guide you through the process."},
          {evidence,
           "EVIDENCE",
           "evidence",
           {},
           {},
           "Upload photos and documents that support your claim. Take clear pictures of any damage or relevant items."},
          {details,
           "DETAILS",
           "details",
           {},
           {},
           "Provide additional details such as dates, locations, and contact information to complete your claim."},
          {review,
           "REVIEW",
           "review",
           {},
           {},
           "Review all the information you've provided and submit your claim for processing."},
          {submitted,
           "SUBMITTED",
           "submitted",
           {},
           {},
           "Your claim has been successfully submitted and is being processed."},
      },
      {.fallback = describe});
}();

}  // namespace

// "Evidence" gives evidence, while "PAID" or no text gives describe, so the caller cannot tell an
// unknown step from a real first step.
ClaimStep ClaimStep::fromJsonString(std::optional<std::string_view> text) { return kClaimStepMembers.parse(text); }

std::span<const ClaimStep> ClaimStep::values() { return kClaimStepMembers.values(); }

std::string_view ClaimStep::toJson() const { return kClaimStepMembers[*this].wire; }

std::string ClaimStep::toString() const { return kClaimStepMembers.memberText(*this); }

std::string_view ClaimStep::description() const { return kClaimStepMembers[*this].detail; }

void to_json(Json& json, ClaimStep value) { json = value.toJson(); }

}  // namespace tessarel
