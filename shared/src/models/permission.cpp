/*
 * Defines the texts of each permission and the fixed sets that roles grant. One compile-time table
 * feeds values, toJson and toString, and allPermissions collects its members into a set. The role
 * table is built from that full set for owner, from the full set less a few for admin, and from
 * written-out lists for user and guest. A permission added to the enumeration therefore needs a
 * row here before any of these can know it.
 */
#include "shared/src/models/permission.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The lambda is called on the spot, so the bare enumerator names stay inside it and the table is
// ready at compile time, before any code can ask for it.
constexpr auto kPermissionMembers = [] {
  using enum Permission::Value;
  // Each row holds the member, its wire text and its member name. The rows follow the order of the
  // enumeration, which values() promises; keep a new row in its enumerator's place.
  return wireTable<Permission>("Permission",
                               {
                                   {viewAssessments, "VIEWASSESSMENTS", "viewAssessments"},
                                   {createAssessments, "CREATEASSESSMENTS", "createAssessments"},
                                   {editAssessments, "EDITASSESSMENTS", "editAssessments"},
                                   {deleteAssessments, "DELETEASSESSMENTS", "deleteAssessments"},
                                   {viewProperties, "VIEWPROPERTIES", "viewProperties"},
                                   {createProperties, "CREATEPROPERTIES", "createProperties"},
                                   {editProperties, "EDITPROPERTIES", "editProperties"},
                                   {deleteProperties, "DELETEPROPERTIES", "deleteProperties"},
                                   {viewReports, "VIEWREPORTS", "viewReports"},
                                   {createReports, "CREATEREPORTS", "createReports"},
                                   {editReports, "EDITREPORTS", "editReports"},
                                   {deleteReports, "DELETEREPORTS", "deleteReports"},
                                   {exportReports, "EXPORTREPORTS", "exportReports"},
                                   {viewDamageItems, "VIEWDAMAGEITEMS", "viewDamageItems"},
                                   {createDamageItems, "CREATEDAMAGEITEMS", "createDamageItems"},
                                   {editDamageItems, "EDITDAMAGEITEMS", "editDamageItems"},
                                   {deleteDamageItems, "DELETEDAMAGEITEMS", "deleteDamageItems"},
                                   {viewUsers, "VIEWUSERS", "viewUsers"},
                                   {createUsers, "CREATEUSERS", "createUsers"},
                                   {editUsers, "EDITUSERS", "editUsers"},
                                   {deleteUsers, "DELETEUSERS", "deleteUsers"},
                                   {viewCompany, "VIEWCOMPANY", "viewCompany"},
                                   {editCompany, "EDITCOMPANY", "editCompany"},
                                   {manageCompanyUsers, "MANAGECOMPANYUSERS", "manageCompanyUsers"},
                                   {viewAnalytics, "VIEWANALYTICS", "viewAnalytics"},
                                   {exportAnalytics, "EXPORTANALYTICS", "exportAnalytics"},
                                   {viewSystemSettings, "VIEWSYSTEMSETTINGS", "viewSystemSettings"},
                                   {editSystemSettings, "EDITSYSTEMSETTINGS", "editSystemSettings"},
                                   {viewAuditLogs, "VIEWAUDITLOGS", "viewAuditLogs"},
                                   {bypassApproval, "BYPASSAPPROVAL", "bypassApproval"},
                                   {emergencyAccess, "EMERGENCYACCESS", "emergencyAccess"},
                               },
                               {.ignoreCase = false});
}();

// Built from the table rather than a second list, so a new row reaches the owner role without
// further change.
PermissionSet allPermissions() {
  PermissionSet all;
  for (const Permission permission : kPermissionMembers.values()) all.insert(permission);
  return all;
}

// Taking away from the full set means a new permission is granted unless it is named here.
// Excluding the same one twice does no harm, as erasing an absent element does nothing.
PermissionSet allBut(std::initializer_list<Permission> excluded) {
  PermissionSet set = allPermissions();
  for (const Permission permission : excluded) set.erase(permission);
  return set;
}

}  // namespace

std::span<const Permission> Permission::values() { return kPermissionMembers.values(); }

std::string Permission::toJson() const { return std::string(kPermissionMembers[*this].wire); }

std::string Permission::toString() const { return kPermissionMembers.memberText(*this); }

// Look a role up with find: at() throws for a role without an entry, and a const map has no
// operator[].
const std::map<Role, PermissionSet>& RolePermissions::rolePermissions() {
  using P = Permission;
  // Built once, on the first call, and shared by all later ones. Admin gets 26 of the 31
  // permissions and so does a new one by default; if it must stay with the owner, add it to the
  // excluded list. User and guest gain nothing until it is named in theirs.
  static const std::map<Role, PermissionSet> table{
      {Role::owner, allPermissions()},
      {Role::admin,
       allBut({P::deleteUsers, P::manageCompanyUsers, P::editSystemSettings, P::bypassApproval, P::emergencyAccess})},
      {Role::user,
       {P::viewAssessments, P::createAssessments, P::editAssessments, P::viewProperties, P::viewReports,
        P::viewDamageItems, P::createDamageItems, P::editDamageItems, P::viewCompany, P::viewAnalytics}},
      {Role::guest, {P::viewAssessments, P::viewProperties, P::viewReports}},
  };
  // The reference stays valid until the program ends, so callers may keep it without copying the
  // sets.
  return table;
}

void to_json(Json& json, Permission value) { json = value.toJson(); }

}  // namespace tessarel
