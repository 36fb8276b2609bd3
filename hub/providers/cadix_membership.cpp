#include "hub/providers/cadix_membership.h"

#include <optional>
#include <string>

#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"

namespace cadix {

CadixProjectMembership cadixProjectMembership(const tessarel::platform::Ref& ref, const tessarel::Assessment& project) {
  if (!tessarel::hasAuthControllerSeam()) return CadixProjectMembership::none();
  const std::optional<std::string> userId = tessarel::authControllerSeam().watchSignedInUserId(ref);
  if (!userId) return CadixProjectMembership::none();
  const tessarel::User user(*userId);
  return CadixProjectMembership::of(project, &user);
}

}  // namespace cadix
