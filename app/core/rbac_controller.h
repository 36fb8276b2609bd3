#pragma once

#include "app/core/auth_controller.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "shared/src/models/permission.h"
#include "shared/src/models/user_type.h"

namespace tessarel {

class User;

// The permission set of the signed-in user, recomputed on every change of the auth state. It decides what the
// screens offer; the backend authorises every request itself.
class RbacController : public platform::Notifier<PermissionSet> {
 public:
  [[nodiscard]] PermissionSet build() override;

  // Empty without a user. Roles that are active or have no status grant their role's set; without any grant the
  // defaults of the user's type apply; a company membership of any status adds viewCompany.
  [[nodiscard]] static PermissionSet calculatePermissions(const User* user);
  // Of the user types with defaults; empty for the others.
  [[nodiscard]] static const PermissionSet& userTypeDefaultPermissions(UserType type);
};

extern const platform::NotifierProvider<RbacController> rbacControllerProvider;

[[nodiscard]] inline bool canEditAssessments(platform::Ref& ref) {
  return ref.watch(rbacControllerProvider).contains(Permission::editAssessments);
}

extern const platform::Provider<bool> canEditAssessmentsProvider;

}  // namespace tessarel
