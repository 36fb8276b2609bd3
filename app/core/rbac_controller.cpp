#include "app/core/rbac_controller.h"

#include <map>

#include "platform/state/provider_container.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

PermissionSet RbacController::build() {
  const std::shared_ptr<User>* user = ref().watch(authControllerProvider).value();
  return calculatePermissions(user ? user->get() : nullptr);
}

const PermissionSet& RbacController::userTypeDefaultPermissions(UserType type) {
  using P = Permission;
  static const std::map<UserType, PermissionSet> kDefaults = {
      {UserType::customer, {P::viewAssessments, P::viewProperties, P::viewReports, P::viewDamageItems}},
      {UserType::inspector,
       {P::viewAssessments, P::createAssessments, P::editAssessments, P::viewProperties, P::viewReports,
        P::createReports, P::editReports, P::viewDamageItems, P::createDamageItems, P::editDamageItems,
        P::viewAnalytics}},
      {UserType::contractor,
       {P::viewAssessments, P::viewProperties, P::viewReports, P::viewDamageItems, P::createDamageItems,
        P::editDamageItems}},
      {UserType::insurer,
       {P::viewAssessments, P::viewProperties, P::viewReports, P::exportReports, P::viewDamageItems, P::viewAnalytics,
        P::exportAnalytics}},
  };
  static const PermissionSet kNone;
  const auto found = kDefaults.find(type);
  return found == kDefaults.end() ? kNone : found->second;
}

PermissionSet RbacController::calculatePermissions(const User* user) {
  PermissionSet permissions;
  if (!user) return permissions;
  const auto& table = RolePermissions::rolePermissions();
  for (const auto& role : user->userRoles) {
    if (!role || !role->role) continue;
    if (role->status && *role->status != UserRoleStatus::active) continue;
    if (const auto granted = table.find(*role->role); granted != table.end()) {
      permissions.insert(granted->second.begin(), granted->second.end());
    }
  }
  if (permissions.empty()) permissions = userTypeDefaultPermissions(user->userType);
  for (const auto& role : user->userRoles) {
    if (role && role->userRoleType == UserRoleType::entity) {
      permissions.insert(Permission::viewCompany);
      break;
    }
  }
  return permissions;
}

const platform::NotifierProvider<RbacController> rbacControllerProvider =
    platform::NotifierProvider<RbacController>("rbacControllerProvider").autoDispose();

const platform::Provider<bool> canEditAssessmentsProvider =
    platform::Provider<bool>("canEditAssessmentsProvider", canEditAssessments).autoDispose();

}  // namespace tessarel
