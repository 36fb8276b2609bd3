/*
 * Maps access roles to and from their wire texts through one compile-time table, so parsing,
 * listing and writing cannot drift apart.
 */
#include "shared/src/models/role.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kRoleMembers = [] {
  using enum Role::Value;
  return wireTable<Role>("Role",
                         {
                             {owner, "OWNER", "owner"},
                             {admin, "ADMIN", "admin"},
                             {user, "USER", "user"},
                             {guest, "GUEST", "guest"},
                             {editor, "EDITOR", "editor"},
                             {manager, "MANAGER", "manager"},
                             {viewer, "VIEWER", "viewer"},
                         },
                         {.fallback = guest});
}();

}  // namespace

Role Role::fromString(std::optional<std::string_view> text) { return kRoleMembers.parse(text); }

std::span<const Role> Role::values() { return kRoleMembers.values(); }

// The view refers to the constant table rather than to this Role, so it stays valid after the Role
// is gone.
std::string_view Role::toJson() const { return kRoleMembers[*this].wire; }

std::string Role::toString() const { return kRoleMembers.memberText(*this); }

// Assigns the text form, so a body holds "OWNER" and not the number behind the enumerator.
void to_json(Json& json, Role value) { json = value.toJson(); }

}  // namespace tessarel
