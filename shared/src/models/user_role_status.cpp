/*
 * Ties the statuses to their wire texts in one compile-time table, which parsing, writing and the
 * list of members all read. The table has no fallback, so an unknown text comes out as none and
 * stays distinct from a real status.
 */
#include "shared/src/models/user_role_status.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kUserRoleStatusMembers = [] {
  using enum UserRoleStatus::Value;
  return wireTable<UserRoleStatus>("UserRoleStatus",
                                   {
                                       {active, "ACTIVE", "active"},
                                       {pending, "PENDING", "pending"},
                                       {declined, "DECLINED", "declined"},
                                   },
                                   {});
}();

}  // namespace

std::optional<UserRoleStatus> UserRoleStatus::fromString(std::optional<std::string_view> text) {
  // Uses find and not parse, because parse dereferences the table's fallback and this table has
  // none.
  return text ? kUserRoleStatusMembers.find(*text) : std::nullopt;
}

std::span<const UserRoleStatus> UserRoleStatus::values() { return kUserRoleStatusMembers.values(); }

std::string_view UserRoleStatus::toJson() const { return kUserRoleStatusMembers[*this].wire; }

std::string UserRoleStatus::toString() const { return kUserRoleStatusMembers.memberText(*this); }

void to_json(Json& json, UserRoleStatus value) { json = value.toJson(); }

}  // namespace tessarel
