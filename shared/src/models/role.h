#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The access role of a user on a company, property, assessment, report or file.
class Role {
 public:
  enum Value : std::uint8_t { owner, admin, user, guest, editor, manager, viewer };

  constexpr Role(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const Role> values();

  // Case-blind on the wire values; none and any other text give guest.
  [[nodiscard]] static Role fromString(std::optional<std::string_view> text);
  // The wire value, "OWNER".
  [[nodiscard]] std::string_view toJson() const;
  // "Role.owner".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, Role value);

}  // namespace tessarel
