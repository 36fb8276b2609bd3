/*
 * Maps the account types to and from their wire texts through one compile-time table. Reading goes
 * through the table's fallback and so yields a type for whatever text comes in; writing and the
 * diagnostic text index the table by the member's numeric value.
 */
#include "shared/src/models/user_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The rows must follow the order of the enum, since a member's value is its row index; a new
// member needs its row at the same position or the table does not compile.
constexpr auto kUserTypeMembers = [] {
  using enum UserType::Value;
  // "insuranceAgent" matches its row without regard to case, but "INSURANCE_AGENT" has one
  // character more and falls back to contractor.
  return wireTable<UserType>("UserType",
                             {
                                 {company, "COMPANY", "company"},
                                 {team, "TEAM", "team"},
                                 {insuranceAgent, "INSURANCEAGENT", "insuranceAgent"},
                                 {contractor, "CONTRACTOR", "contractor"},
                                 {inspector, "INSPECTOR", "inspector"},
                                 {constructionManager, "CONSTRUCTIONMANAGER", "constructionManager"},
                                 {assessmentor, "ASSESSMENTOR", "assessmentor"},
                                 {renovator, "RENOVATOR", "renovator"},
                                 {foodLabelCompliancer, "FOODLABELCOMPLIANCER", "foodLabelCompliancer"},
                                 {customer, "CUSTOMER", "customer"},
                                 {insurer, "INSURER", "insurer"},
                                 {claimant, "CLAIMANT", "claimant"},
                             },
                             {.fallback = contractor});
}();

}  // namespace

UserType UserType::fromString(std::optional<std::string_view> text) { return kUserTypeMembers.parse(text); }

std::span<const UserType> UserType::values() { return kUserTypeMembers.values(); }

std::string_view UserType::toJson() const { return kUserTypeMembers[*this].wire; }

std::string UserType::toString() const { return kUserTypeMembers.memberText(*this); }

void to_json(Json& json, UserType value) { json = value.toJson(); }

}  // namespace tessarel
