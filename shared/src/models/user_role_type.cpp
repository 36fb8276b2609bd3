#include "shared/src/models/user_role_type.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, UserRoleType::kCount> kWireValues{"PROPERTY", "ENTITY", "ASSESSMENT", "REPORT",
                                                                         "ASSESSMENTFILE"};
constexpr std::array<std::string_view, UserRoleType::kCount> kNames{"property", "entity", "assessment", "report",
                                                                    "assessmentFile"};

}  // namespace

UserRoleType UserRoleType::fromString(std::optional<std::string_view> text) {
  if (!text) return property;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : property;
}

std::string_view UserRoleType::toJson() const { return kWireValues[value_]; }

std::string UserRoleType::toString() const { return memberText("UserRoleType", kNames[value_]); }

void to_json(Json& json, UserRoleType value) { json = value.toJson(); }

}  // namespace tessarel
