#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The step of the claim wizard at which a claim stands.
class ClaimStep {
 public:
  enum Value : std::uint8_t { describe, evidence, details, review, submitted };

  constexpr ClaimStep(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ClaimStep> values();

  // Case-blind on the wire values; none and any other text give describe.
  [[nodiscard]] static ClaimStep fromJsonString(std::optional<std::string_view> text);
  // The wire value, "DESCRIBE".
  [[nodiscard]] std::string_view toJson() const;
  // "ClaimStep.describe".
  [[nodiscard]] std::string toString() const;
  // The text shown to the claimant at this step.
  [[nodiscard]] std::string_view description() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, ClaimStep value);

}  // namespace tessarel
