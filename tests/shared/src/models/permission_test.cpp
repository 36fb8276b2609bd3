/*
 * Checks the role-to-permission table by set sizes, by the absence of chosen entries and by the
 * order in which a set is walked.
 */
#include "shared/src/models/permission.h"

#include <gtest/gtest.h>

namespace tessarel::permission_test {
namespace {

TEST(PermissionTest, TheTableGrantsOwnerAdminUserAndGuestTheirCounts) {
  const auto& table = RolePermissions::rolePermissions();
  EXPECT_EQ(table.at(Role::owner).size(), 31u);
  EXPECT_EQ(table.at(Role::admin).size(), 26u);
  EXPECT_EQ(table.at(Role::user).size(), 10u);
  EXPECT_EQ(table.at(Role::guest),
            (PermissionSet{Permission::viewAssessments, Permission::viewProperties, Permission::viewReports}));
  // These roles have no entry, so at() would throw for them; code that looks up an arbitrary role
  // has to test for presence first.
  for (const Role role : {Role::editor, Role::manager, Role::viewer}) {
    EXPECT_EQ(table.count(role), 0u) << role.toString();
  }
}

TEST(PermissionTest, AdminLacksOnlyTheOwnersReservedPermissions) {
  const auto& admin = RolePermissions::rolePermissions().at(Role::admin);
  // These five account for the whole difference in size: 31 for the owner less 5 gives the admin's
  // 26.
  for (const Permission missing :
       {Permission::deleteUsers, Permission::manageCompanyUsers, Permission::editSystemSettings,
        Permission::bypassApproval, Permission::emergencyAccess}) {
    EXPECT_EQ(admin.count(missing), 0u) << missing.toString();
  }
}

TEST(PermissionTest, SetsKeepTheEnumerationOrderAndWriteUpperCaseNames) {
  const auto& user = RolePermissions::rolePermissions().at(Role::user);
  // The wire name is upper case without separators, whereas toString keeps the member's spelling.
  EXPECT_EQ(user.begin()->toJson(), "VIEWASSESSMENTS");
  EXPECT_EQ(std::prev(user.end())->toString(), "Permission.viewAnalytics");
}

}  // namespace
}  // namespace tessarel::permission_test
