#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The kind of account.
class UserType {
 public:
  enum Value : std::uint8_t {
    company,
    team,
    insuranceAgent,
    contractor,
    inspector,
    constructionManager,
    assessmentor,
    renovator,
    foodLabelCompliancer,
    customer,
    insurer,
    claimant
  };

  constexpr UserType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const UserType> values();

  // Case-blind on the wire values; none and any other text give contractor.
  [[nodiscard]] static UserType fromString(std::optional<std::string_view> text);
  // The wire value, "COMPANY".
  [[nodiscard]] std::string_view toJson() const;
  // "UserType.company".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, UserType value);

}  // namespace tessarel
