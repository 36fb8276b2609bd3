#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The state of a user role.
class UserRoleStatus {
 public:
  enum Value : std::uint8_t { active, pending, declined };

  constexpr UserRoleStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const UserRoleStatus> values();

  // Case-blind on the wire values; none and any other text give no status.
  [[nodiscard]] static std::optional<UserRoleStatus> fromString(std::optional<std::string_view> text);
  // The wire value, "ACTIVE".
  [[nodiscard]] std::string_view toJson() const;
  // "UserRoleStatus.active".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, UserRoleStatus value);

}  // namespace tessarel
