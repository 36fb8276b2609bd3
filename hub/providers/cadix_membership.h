#pragma once

#include "hub/models/cadix_project_membership.h"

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

}  // namespace cadix
