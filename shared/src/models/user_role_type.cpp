/*
 * Keeps the wire texts of the role types in one compile-time table that parsing and writing share.
 * Parsing cannot fail: a text that matches nothing becomes property, so an unknown type that is
 * read and written again leaves as "PROPERTY".
 */
#include "shared/src/models/user_role_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kUserRoleTypeMembers = [] {
  using enum UserRoleType::Value;
  // With the other rules left at their defaults, case is ignored but separators count:
  // "AssessmentFile" gives assessmentFile, while "assessment_file" differs in length and gives
  // property.
  return wireTable<UserRoleType>("UserRoleType",
                                 {
                                     {property, "PROPERTY", "property"},
                                     {entity, "ENTITY", "entity"},
                                     {assessment, "ASSESSMENT", "assessment"},
                                     {report, "REPORT", "report"},
                                     {assessmentFile, "ASSESSMENTFILE", "assessmentFile"},
                                 },
                                 {.fallback = property});
}();

}  // namespace

UserRoleType UserRoleType::fromString(std::optional<std::string_view> text) { return kUserRoleTypeMembers.parse(text); }

std::span<const UserRoleType> UserRoleType::values() { return kUserRoleTypeMembers.values(); }

std::string_view UserRoleType::toJson() const { return kUserRoleTypeMembers[*this].wire; }

std::string UserRoleType::toString() const { return kUserRoleTypeMembers.memberText(*this); }

void to_json(Json& json, UserRoleType value) { json = value.toJson(); }

}  // namespace tessarel
