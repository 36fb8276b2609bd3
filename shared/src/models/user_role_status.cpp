#include "shared/src/models/user_role_status.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, UserRoleStatus::kCount> kWireValues{"ACTIVE", "PENDING", "DECLINED"};
constexpr std::array<std::string_view, UserRoleStatus::kCount> kNames{"active", "pending", "declined"};

}  // namespace

std::optional<UserRoleStatus> UserRoleStatus::fromString(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const auto index = matchUpperCase(*text, kWireValues);
  if (!index) return std::nullopt;
  return static_cast<Value>(*index);
}

std::string_view UserRoleStatus::toJson() const { return kWireValues[value_]; }

std::string UserRoleStatus::toString() const { return memberText("UserRoleStatus", kNames[value_]); }

void to_json(Json& json, UserRoleStatus value) { json = value.toJson(); }

}  // namespace tessarel
