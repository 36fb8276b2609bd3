#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class User;
class UserRole;

inline constexpr const char* kEmptyRestrictedLinkMessage = "The server returned an empty restricted link";

// How an assessment's roles read after a user-role call answered: an added role replaces any entry of its id and
// goes to the end; a changed one takes its entry's place; a removed one leaves.
[[nodiscard]] std::vector<std::shared_ptr<UserRole>> withAddedUserRole(std::vector<std::shared_ptr<UserRole>> roles,
                                                                       std::shared_ptr<UserRole> added);
[[nodiscard]] std::vector<std::shared_ptr<UserRole>> withChangedUserRole(std::vector<std::shared_ptr<UserRole>> roles,
                                                                         std::shared_ptr<UserRole> changed);
[[nodiscard]] std::vector<std::shared_ptr<UserRole>> withoutUserRole(std::vector<std::shared_ptr<UserRole>> roles,
                                                                     const std::string& userRoleId);

// The team of an open assessment: each call reads the authenticated client (waiting for it), makes one user-role
// request, rewrites `assessment->userRoles` as above and invalidates the assessment lists. A failure leaves the roles
// as they were and passes through. `container` outlives the calls. Main loop only.
[[nodiscard]] platform::Future<void> addAssessmentTeamMember(platform::ProviderContainer* container,
                                                             std::shared_ptr<Assessment> assessment,
                                                             std::shared_ptr<User> user, Role role);
[[nodiscard]] platform::Future<void> changeAssessmentTeamRole(platform::ProviderContainer* container,
                                                              std::shared_ptr<Assessment> assessment,
                                                              std::shared_ptr<UserRole> entry, Role role);
[[nodiscard]] platform::Future<void> removeAssessmentTeamMember(platform::ProviderContainer* container,
                                                                std::shared_ptr<Assessment> assessment,
                                                                std::shared_ptr<UserRole> entry);
// A new restricted link of the assessment, exactly as the backend sent it; an empty one fails with
// kEmptyRestrictedLinkMessage.
[[nodiscard]] platform::Future<std::string> createAssessmentRestrictedLink(platform::ProviderContainer* container,
                                                                           std::string assessmentId);

}  // namespace tessarel
