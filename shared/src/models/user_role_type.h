#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The kind of thing a user role refers to.
class UserRoleType {
 public:
  enum Value : std::uint8_t { property, entity, assessment, report, assessmentFile };

  constexpr UserRoleType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const UserRoleType> values();

  // Case-blind on the wire values; none and any other text give property.
  [[nodiscard]] static UserRoleType fromString(std::optional<std::string_view> text);
  // The wire value, "PROPERTY".
  [[nodiscard]] std::string_view toJson() const;
  // "UserRoleType.property".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, UserRoleType value);

}  // namespace tessarel
