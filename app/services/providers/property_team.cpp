/*
 * Decides what the team tab of a property shows and permits, and runs its loads, writes and user
 * search. The rules are plain functions over role links, the signed-in user and a canManage flag
 * supplied by the caller. Role changes, removals and additions hand their API future to
 * writeOutcome, which makes the toast text. The search for a user to add reports through
 * TeamUserSearch, so the dialog gets the user and the error text in one value.
 */
#include "app/services/providers/property_team.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/providers/property_contacts.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/property_api.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string_view teamRoleDescription(Role role) {
  // With no default branch, a compiler that checks switches can point out a role added to the enum
  // later. Guest leaves the switch and shares the closing text.
  switch (role) {
    case Role::owner:
      return "Full ownership of the property";
    case Role::admin:
      return "Full access to all features";
    case Role::manager:
      return "Can manage property and assessments";
    case Role::editor:
      return "Can edit and modify content";
    case Role::user:
      return "Standard access";
    case Role::viewer:
      return "Read-only access";
    case Role::guest:
      break;
  }
  return "Limited access";
}

std::string teamRoleName(const std::optional<Role>& role) { return std::string(role.value_or(Role::user).toJson()); }

std::vector<Role> teamAssignableRoles() {
  return {Role::admin, Role::manager, Role::editor, Role::user, Role::viewer, Role::guest};
}

std::vector<std::shared_ptr<UserRole>> filteredTeamMembers(const std::vector<std::shared_ptr<UserRole>>& links,
                                                           std::string_view search) {
  // Lowered once, outside the loop, by the same function that lowers the names and addresses;
  // mixing two ways of lowering could make equal letters differ.
  const std::string wanted = lowerCaseUnicode(search);
  std::vector<std::shared_ptr<UserRole>> members;
  for (const auto& link : links) {
    // Links without a user are left out even when the search is empty.
    if (!link || !link->user) continue;
    const auto holds = [&wanted](const std::optional<std::string>& text) {
      return lowerCaseUnicode(text.value_or("")).find(wanted) != std::string::npos;
    };
    if (wanted.empty() || holds(link->user->name()) || holds(link->user->email)) members.push_back(link);
  }
  return members;
}

namespace {

bool isOwnerLink(const UserRole& link) { return link.role == Role::owner; }

}  // namespace

// isTeamRoleRowEnabled builds on this as well, so a change here alters both who can be removed and
// whose role can be changed.
bool canRemoveTeamMember(const UserRole& link, bool canManage, const User* signedIn) {
  return canManage && !isOwnContact(link, signedIn) && !isOwnerLink(link);
}

std::string teamRolePanelLine(const UserRole& link, bool canManage, const User* signedIn) {
  // The own link is tested first, so an owner looking at their own entry reads the line about
  // their own role, not the one about owners.
  if (isOwnContact(link, signedIn)) return "View your current role. You cannot modify your own role.";
  if (isOwnerLink(link)) return "The owner role cannot be modified.";
  // The name falls back to "selected user" both when the link has no user and when the user has no
  // name.
  const std::string name = (link.user ? link.user->name() : std::nullopt).value_or("selected user");
  if (canManage) return "Configure role for " + name + ".";
  return "View role for " + name + ". Only owners and admins can change roles.";
}

// For a manager of the team who selects another person with the editor role, the rows from admin
// to guest are enabled and the owner row is not. If the selected person is the owner, no row is.
bool isTeamRoleRowEnabled(const UserRole& selected, Role row, bool canManage, const User* signedIn) {
  return canRemoveTeamMember(selected, canManage, signedIn) && row != Role::owner;
}

std::string teamRemovalPrompt(const User& user) {
  return "Are you sure you want to remove " + user.name().value_or("this user") + " from this property?";
}

std::string teamAvatarLetter(const User& user, bool orEmail) {
  std::string source = user.name().value_or("");
  if (source.empty() && orEmail) source = user.email.value_or("");
  if (source.empty()) return "U";
  // The cut is made at a byte index, not after one byte: "é" takes two bytes in UTF-8, and half of
  // it would be invalid text. The empty case has returned above, so a first character exists.
  return upperCaseUnicode(std::string_view(source).substr(0, byteIndexOfCharacter(source, 1)));
}

bool isUserAlreadyLinked(const std::vector<std::shared_ptr<UserRole>>& links, const User& user) {
  // Users are matched by id, so a changed name or e-mail does not matter. Null links and links
  // without a user are passed over.
  return std::ranges::any_of(links,
                             [&user](const auto& link) { return link && link->user && link->user->id == user.id; });
}

platform::Future<RoleLinksLoad> loadPropertyTeam(platform::ProviderContainer& container, std::string propertyId) {
  // The contacts load does the reading; roleLinksLoad wraps its result and gets the prefix for the
  // error text.
  return roleLinksLoad(loadPropertyContacts(container, std::move(propertyId)), "Error loading users: ");
}

platform::Future<PropertyWriteOutcome> changeTeamMemberRole(std::shared_ptr<UserRole> link, Role role) {
  return writeOutcome(PropertyApi::updatePropertyUserRole(std::move(link), role), kTeamRoleUpdatedMessage,
                      "Error updating role: ");
}

platform::Future<PropertyWriteOutcome> removeTeamMember(Property& property, User user) {
  // The property goes on by reference, whereas the user is moved in and needs no care from the
  // caller.
  return writeOutcome(PropertyApi::deleteUser(property, std::move(user)), kTeamUserRemovedMessage,
                      "Error removing user: ");
}

platform::Future<PropertyWriteOutcome> addTeamMember(Property& property, User user, Role role) {
  return writeOutcome(PropertyApi::addUser(property, std::move(user), role), kTeamUserAddedMessage,
                      "Error adding user: ");
}

platform::Future<TeamUserSearch> searchUserToAdd(platform::ProviderContainer& container, std::string email,
                                                 std::vector<std::shared_ptr<UserRole>> existing) {
  const std::string trimmed(trimText(email));
  // Returns before the client is requested, so a text of blanks causes no traffic.
  if (trimmed.empty()) co_return TeamUserSearch{.searched = false, .error = kTeamEmailMissingMessage};
  // Getting the client and finding the user share one inner coroutine, so the single failureOf
  // below covers an error in either. Its list and address are parameters held in its own frame;
  // the container is a reference and must outlive the search.
  platform::Future<TeamUserSearch> attempt = [](platform::ProviderContainer& container,
                                                std::vector<std::shared_ptr<UserRole>> existing,
                                                std::string trimmed) -> platform::Future<TeamUserSearch> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await obtaining;
    platform::Future<std::optional<User>> finding = UserApi::getByEmail(trimmed, std::move(client));
    std::optional<User> user = co_await finding;
    if (!user) co_return TeamUserSearch{.error = kTeamNoUserFoundMessage};
    // Worked out before the user is moved into the result, because the comparison needs the id
    // intact.
    const bool linked = isUserAlreadyLinked(existing, *user);
    // A user who is already linked is still returned, together with the error, and canAdd() is
    // then false.
    co_return TeamUserSearch{
        .found = std::move(user), .alreadyLinked = linked, .error = linked ? kTeamUserAlreadyAddedMessage : ""};
  }(container, std::move(existing), std::move(trimmed));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  // The attempt was passed to failureOf without a move, so its result can still be taken here.
  // Finding nobody also arrives this way, as a normal result with an error text, without the
  // prefix used below.
  if (!failure) co_return attempt.get();
  co_return TeamUserSearch{.error = "Error searching for user: " + describeException(failure).text};
}

}  // namespace tessarel
