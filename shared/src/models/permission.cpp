#include "shared/src/models/permission.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, Permission::kCount> kNames{
    "viewAssessments",  "createAssessments",  "editAssessments",    "deleteAssessments",  "viewProperties",
    "createProperties", "editProperties",     "deleteProperties",   "viewReports",        "createReports",
    "editReports",      "deleteReports",      "exportReports",      "viewDamageItems",    "createDamageItems",
    "editDamageItems",  "deleteDamageItems",  "viewUsers",          "createUsers",        "editUsers",
    "deleteUsers",      "viewCompany",        "editCompany",        "manageCompanyUsers", "viewAnalytics",
    "exportAnalytics",  "viewSystemSettings", "editSystemSettings", "viewAuditLogs",      "bypassApproval",
    "emergencyAccess"};

PermissionSet allPermissions() {
  PermissionSet all;
  for (std::size_t i = 0; i < Permission::kCount; ++i) all.insert(static_cast<Permission::Value>(i));
  return all;
}

PermissionSet allBut(std::initializer_list<Permission> excluded) {
  PermissionSet set = allPermissions();
  for (const Permission permission : excluded) set.erase(permission);
  return set;
}

}  // namespace

std::string Permission::toJson() const { return upperText(kNames[value_]); }

std::string Permission::toString() const { return memberText("Permission", kNames[value_]); }

const std::map<Role, PermissionSet>& RolePermissions::rolePermissions() {
  using P = Permission;
  static const std::map<Role, PermissionSet> table{
      {Role::owner, allPermissions()},
      {Role::admin,
       allBut({P::deleteUsers, P::manageCompanyUsers, P::editSystemSettings, P::bypassApproval, P::emergencyAccess})},
      {Role::user,
       {P::viewAssessments, P::createAssessments, P::editAssessments, P::viewProperties, P::viewReports,
        P::viewDamageItems, P::createDamageItems, P::editDamageItems, P::viewCompany, P::viewAnalytics}},
      {Role::guest, {P::viewAssessments, P::viewProperties, P::viewReports}},
  };
  return table;
}

void to_json(Json& json, Permission value) { json = value.toJson(); }

}  // namespace tessarel
