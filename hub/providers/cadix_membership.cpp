/*
 * Works out the signed-in user's standing in a project. A caller that has just a project's id gets
 * it looked up in the watched project list first, and the same membership rule then answers.
 */
#include "hub/providers/cadix_membership.h"

#include <optional>
#include <string>

#include "hub/providers/project_notifier.h"
#include "platform/state/async_value.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"

namespace cadix {

CadixProjectMembership cadixProjectMembership(const tessarel::platform::Ref& ref, const tessarel::Assessment& project) {
  if (!tessarel::hasAuthControllerSeam()) return CadixProjectMembership::none();
  const std::optional<std::string> userId = tessarel::authControllerSeam().watchSignedInUserId(ref);
  if (!userId) return CadixProjectMembership::none();
  // Built from the id alone; no other account detail is set here for the membership to use.
  const tessarel::User user(*userId);
  return CadixProjectMembership::of(project, &user);
}

const tessarel::platform::ProviderFamily<bool, std::string> cadixCanManageProjectProvider =
    tessarel::platform::ProviderFamily<bool, std::string>(
        "cadixCanManageProjectProvider", [](tessarel::platform::Ref& ref, const std::string& projectId) {
          const auto* projects = ref.watch(projectProvider).value();
          if (!projects) return false;
          for (const auto& project : *projects) {
            // Entries may be null, and the first match decides. The provider's own ref is passed
            // on, so the sign-in watch belongs to this provider.
            if (project && project->id == projectId) return cadixProjectMembership(ref, *project).canManage();
          }
          return false;
        });

}  // namespace cadix
