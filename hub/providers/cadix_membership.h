#pragma once

#include <string>

#include "hub/models/cadix_project_membership.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class Assessment;
namespace platform {
class Ref;
}
}  // namespace tessarel

namespace cadix {

// The signed-in user's membership of `project`, from a build: the building provider is rebuilt when the user
// changes. Nobody signed in gives the membership of nobody.
[[nodiscard]] CadixProjectMembership cadixProjectMembership(const tessarel::platform::Ref& ref,
                                                            const tessarel::Assessment& project);

// Whether the signed-in user may manage the listed project of this id (an active OWNER, ADMIN or MANAGER role);
// false while the list has no such project or nobody is signed in. Follows the project list and the sign-in.
extern const tessarel::platform::ProviderFamily<bool, std::string> cadixCanManageProjectProvider;

}  // namespace cadix
