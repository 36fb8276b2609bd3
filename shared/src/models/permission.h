#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/models/role.h"

namespace tessarel {

// A capability that screens check before they offer an action.
class Permission {
 public:
  enum Value : std::uint8_t {
    viewAssessments,
    createAssessments,
    editAssessments,
    deleteAssessments,
    viewProperties,
    createProperties,
    editProperties,
    deleteProperties,
    viewReports,
    createReports,
    editReports,
    deleteReports,
    exportReports,
    viewDamageItems,
    createDamageItems,
    editDamageItems,
    deleteDamageItems,
    viewUsers,
    createUsers,
    editUsers,
    deleteUsers,
    viewCompany,
    editCompany,
    manageCompanyUsers,
    viewAnalytics,
    exportAnalytics,
    viewSystemSettings,
    editSystemSettings,
    viewAuditLogs,
    bypassApproval,
    emergencyAccess
  };

  constexpr Permission(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const Permission> values();

  // The member name in upper case, "VIEWASSESSMENTS".
  [[nodiscard]] std::string toJson() const;
  // "Permission.viewAssessments".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// Sets iterate in enumeration order.
using PermissionSet = std::set<Permission>;

// The fixed table from role to permissions. Only owner, admin, user and guest have an entry; a role without one
// grants nothing, and callers treat a missing entry as the empty set.
struct RolePermissions {
  [[nodiscard]] static const std::map<Role, PermissionSet>& rolePermissions();
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, Permission value);

}  // namespace tessarel
