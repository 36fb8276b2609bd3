#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/providers/property_contacts.h"
#include "platform/async/future.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Property;
class UserRole;

// Who holds a role on a property and what its owners and administrators may change, decided without a window.

inline constexpr const char* kTeamRoleUpdatedMessage = "User role updated successfully";
inline constexpr const char* kTeamUserRemovedMessage = "User removed successfully";
inline constexpr const char* kTeamUserAddedMessage = "User added successfully";
inline constexpr const char* kTeamEmailMissingMessage = "Please enter an email address";
inline constexpr const char* kTeamNoUserFoundMessage = "No user found with this email";
inline constexpr const char* kTeamUserAlreadyAddedMessage = "This user is already part of the property";

// "Full ownership of the property" ... "Limited access".
[[nodiscard]] std::string_view teamRoleDescription(Role role);
// The wire value, "USER" without a role.
[[nodiscard]] std::string teamRoleName(const std::optional<Role>& role);
// The roles the add dialog offers, ADMIN to GUEST: nobody is made owner here.
[[nodiscard]] std::vector<Role> teamAssignableRoles();
// The links with a user whose name or e-mail holds the search text, case-blind, in their order.
[[nodiscard]] std::vector<std::shared_ptr<UserRole>> filteredTeamMembers(
    const std::vector<std::shared_ptr<UserRole>>& links, std::string_view search);
// "Remove user" is offered for others than the signed-in user and the owner, to those who may manage.
[[nodiscard]] bool canRemoveTeamMember(const UserRole& link, bool canManage, const User* signedIn);
// The role panel's line under "Role Management".
[[nodiscard]] std::string teamRolePanelLine(const UserRole& link, bool canManage, const User* signedIn);
// A role row can be checked only by those who may manage, never for themselves or the owner, never to OWNER.
[[nodiscard]] bool isTeamRoleRowEnabled(const UserRole& selected, Role row, bool canManage, const User* signedIn);
// "Are you sure you want to remove <name, else this user> from this property?"
[[nodiscard]] std::string teamRemovalPrompt(const User& user);
// The first character of the name, upper-cased; with `orEmail` of the e-mail when the name is empty; else "U".
[[nodiscard]] std::string teamAvatarLetter(const User& user, bool orEmail);
// True when one of the links is the user's.
[[nodiscard]] bool isUserAlreadyLinked(const std::vector<std::shared_ptr<UserRole>>& links, const User& user);

// The property's role links with a user; a failure reads "Error loading users: <error>" and no links.
[[nodiscard]] platform::Future<RoleLinksLoad> loadPropertyTeam(platform::ProviderContainer& container,
                                                               std::string propertyId);

// The writes of the team tab, each "... successfully" or "Error <doing> user: <error>" / "Error updating role:
// <error>". The property (for the removal and addition) must outlive the future. Never throw but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> changeTeamMemberRole(std::shared_ptr<UserRole> link, Role role);
[[nodiscard]] platform::Future<PropertyWriteOutcome> removeTeamMember(Property& property, User user);
[[nodiscard]] platform::Future<PropertyWriteOutcome> addTeamMember(Property& property, User user, Role role);

// How a look-up by e-mail in the add dialog ended: the user found (kept also when already linked) and the error
// under the field. `searched` is false for a blank address, which sends nothing and keeps the earlier user.
struct TeamUserSearch {
  bool searched = true;
  std::optional<User> found;
  bool alreadyLinked = false;
  std::string error;

  // A user can be added: found and not already linked.
  [[nodiscard]] bool canAdd() const { return found && !alreadyLinked; }
};
[[nodiscard]] platform::Future<TeamUserSearch> searchUserToAdd(platform::ProviderContainer& container,
                                                               std::string email,
                                                               std::vector<std::shared_ptr<UserRole>> existing);

}  // namespace tessarel
