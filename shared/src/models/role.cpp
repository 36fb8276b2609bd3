#include "shared/src/models/role.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, Role::kCount> kWireValues{"OWNER",  "ADMIN",   "USER",  "GUEST",
                                                                 "EDITOR", "MANAGER", "VIEWER"};
constexpr std::array<std::string_view, Role::kCount> kNames{"owner",  "admin",   "user",  "guest",
                                                            "editor", "manager", "viewer"};

}  // namespace

Role Role::fromString(std::optional<std::string_view> text) {
  if (!text) return guest;
  const auto index = matchUpperCase(*text, kWireValues);
  return index ? static_cast<Value>(*index) : guest;
}

std::string_view Role::toJson() const { return kWireValues[value_]; }

std::string Role::toString() const { return memberText("Role", kNames[value_]); }

void to_json(Json& json, Role value) { json = value.toJson(); }

}  // namespace tessarel
