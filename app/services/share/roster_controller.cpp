/*
 * Keeps the state of a team roster panel: the members, the people picked to be added, the email
 * lookup and the open invitations. use() comes first, as the other operations act through the
 * source it stores. Most public methods check a flag and start a coroutine that holds the
 * controller through `self`, writes the outcome into the fields and calls changed(). Successful
 * additions, and removals and role changes whether they succeed or fail, end in refresh(). Errors
 * tied to the typed email go to fieldError_, those of member and invitation actions to the
 * notices, and failed loads to the log.
 */
#include "app/services/share/roster_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/records/share_invite_api.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// Each call replaces the source and reads the roster again. Invitations are read here on the first
// call only; later reads come from reloadInvites or follow an invitation that was sent or revoked.
void RosterController::use(RosterSource source) {
  const bool first = !used_;
  used_ = true;
  source_ = std::move(source);
  refresh();
  if (first && source_.canManage && source_.inviteTarget) spawnHeld(runLoadInvites(self<RosterController>()));
}

void RosterController::refresh() {
  // fetchUsers takes precedence when both loaders are set. Otherwise loadUsers fills the roster at
  // once, and with neither the roster becomes empty.
  if (source_.fetchUsers) {
    spawnHeld(runFetch(self<RosterController>()));
    return;
  }
  roles_ = source_.loadUsers ? source_.loadUsers() : std::vector<std::shared_ptr<UserRole>>{};
  changed();
}

platform::Future<void> RosterController::runFetch(Self self) {
  self->loading_ = true;
  self->changed();
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = self->source_.fetchUsers();
  // `listing` is passed without a move because its value is read below. A cancellation comes back
  // as a failure here, so loading_ is cleared for it too; any failure leaves the previous roles_
  // in place.
  const std::exception_ptr failure = co_await platform::failureOf(listing, platform::Cancellation::returned);
  self->loading_ = false;
  if (failure && !platform::isCancellation(failure)) {
    logError("UserRoleTeamPanel: roster load error: " + describeException(failure).text);
  } else if (!failure) {
    self->roles_ = listing.get();
  }
  self->changed();
}

void RosterController::remove(std::shared_ptr<UserRole> userRole) {
  // busy_ is shared with changeRole, so a removal and a role change cannot overlap; a call made
  // while either runs is dropped, not queued.
  if (busy_ || !source_.removeUser) return;
  busy_ = true;
  changed();
  spawnHeld(runRemove(self<RosterController>(), std::move(userRole)));
}

platform::Future<void> RosterController::runRemove(Self self, std::shared_ptr<UserRole> userRole) {
  platform::Future<void> removing = self->source_.removeUser(std::move(userRole));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(removing));
  self->busy_ = false;
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Error removing user: " + describeException(failure).text);
  } else {
    self->notices_.post(UserNotificationSeverity::info, "User removed successfully");
  }
  // Runs after a failure as well, so the list is read again either way. It also calls changed(),
  // which announces the cleared busy_ and the new notice.
  self->refresh();
}

void RosterController::changeRole(std::shared_ptr<UserRole> userRole, Role role) {
  if (busy_ || !source_.updateRole) return;
  busy_ = true;
  changed();
  spawnHeld(runChangeRole(self<RosterController>(), std::move(userRole), role));
}

platform::Future<void> RosterController::runChangeRole(Self self, std::shared_ptr<UserRole> userRole, Role role) {
  platform::Future<void> changing = self->source_.updateRole(std::move(userRole), role);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(changing));
  self->busy_ = false;
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Error updating role: " + describeException(failure).text);
  } else {
    self->notices_.post(UserNotificationSeverity::info, "User role updated successfully");
  }
  // A failed change shows the stored role again.
  self->refresh();
}

platform::Future<void> RosterController::reloadInvites() { return runLoadInvites(self<RosterController>()); }

platform::Future<void> RosterController::runLoadInvites(Self self) {
  // reloadInvites and the reloads after other actions arrive here without a check of their own, so
  // the dereference below relies on this one.
  if (!self->source_.canManage || !self->source_.inviteTarget) co_return;
  // Copied, because use() may replace source_ while the request is under way.
  const ShareInviteTarget target = *self->source_.inviteTarget;
  platform::Future<std::vector<ShareInvite>> listing =
      ShareInviteApi::listForEntity(target.entityId, target.entityType);
  const std::exception_ptr failure = co_await platform::failureOf(listing);
  // Set on failure too, so the invitations count as shown once a first answer of either kind is
  // in.
  self->invitesShown_ = true;
  if (failure) {
    logWarning("UserRoleTeamPanel: invitations load error: " + describeException(failure).text);
    // Emptied so that the error does not stand beside entries from an earlier load.
    self->invites_.clear();
    self->invitesError_ = apiErrorMessageOr(failure);
  } else {
    std::vector<ShareInvite> invites = listing.get();
    // Only pending invitations are kept: of three with one pending, one remains.
    std::erase_if(invites, [](const ShareInvite& invite) { return invite.status != ShareInviteStatus::pending; });
    self->invites_ = std::move(invites);
    self->invitesError_.reset();
  }
  self->changed();
}

void RosterController::revoke(ShareInvite invite) { spawnHeld(runRevoke(self<RosterController>(), std::move(invite))); }

platform::Future<void> RosterController::runRevoke(Self self, ShareInvite invite) {
  platform::Future<void> revoking = ShareInviteApi::revoke(invite.id);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(revoking));
  // A failed revocation leaves invites_ as it was. After a successful one the list is loaded
  // again, and the entry is not removed by hand.
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error,
                        "Error revoking invitation: " + describeException(failure).text);
    self->changed();
    co_return;
  }
  self->notices_.post(UserNotificationSeverity::info, "Invitation to " + invite.invitedEmail + " revoked");
  self->changed();
  platform::Future<void> reloading = runLoadInvites(self);
  co_await reloading;
}

// Entries that are null or carry no user are passed over, and the id has to match exactly.
bool RosterController::onRoster(const std::string& userId) const {
  return std::ranges::any_of(roles_, [&userId](const std::shared_ptr<UserRole>& role) {
    return role && role->user && role->user->id == userId;
  });
}

void RosterController::setQuery(std::string text) {
  // Setting the same text again keeps the person found and the error; with a different text both
  // would belong to the old words, so they are dropped.
  if (text == query_) return;
  query_ = std::move(text);
  lookedUp_.reset();
  fieldError_.reset();
}

void RosterController::showFieldError(std::optional<std::string> text) {
  fieldError_ = std::move(text);
  changed();
}

void RosterController::lookUp() {
  const std::string typed(trimText(query_));
  // Even an empty query takes a new number, which outdates a lookup still running. If lookup 1
  // answers after lookup 2 has started, it sees lookups_ at 2 and returns without touching a
  // field, leaving lookingUp_ to lookup 2.
  const int request = ++lookups_;
  fieldError_.reset();
  if (typed.empty()) {
    lookedUp_.reset();
    lookingUp_ = false;
    changed();
    return;
  }
  lookingUp_ = true;
  changed();
  spawnHeld(runLookUp(self<RosterController>(), typed, request));
}

platform::Future<void> RosterController::runLookUp(Self self, std::string email, int request) {
  platform::Future<std::optional<User>> finding = UserApi::getByEmail(std::move(email));
  const std::exception_ptr failure = co_await platform::failureOf(finding, platform::Cancellation::returned);
  // Only the newest lookup applies.
  if (request != self->lookups_ || (failure && platform::isCancellation(failure))) co_return;
  self->lookedUp_.reset();
  if (failure) {
    self->fieldError_ = "Error loading users: " + apiErrorMessageOr(failure);
  } else if (const std::optional<User>& found = finding.get(); !found) {
    self->fieldError_ = std::string("No user found with this email");
  } else if (self->onRoster(found->id.value_or(""))) {
    // Someone already on the roster is reported and not offered, so lookedUp_ stays empty and
    // there is nobody to pick twice.
    self->fieldError_ = self->source_.duplicateMessage;
  } else {
    self->lookedUp_ = std::make_shared<User>(*found);
  }
  self->lookingUp_ = false;
  self->changed();
}

void RosterController::toggle(const std::shared_ptr<User>& user, bool on) {
  if (!user) return;
  // Matched by id and not by pointer, since every lookup makes a new User object. Erasing first
  // means that picking the same person twice leaves one entry, now at the end. The entries are
  // never null, because a null user is turned away above.
  std::erase_if(selected_, [&user](const std::shared_ptr<User>& each) { return each->id == user->id; });
  if (on) selected_.push_back(user);
  changed();
}

void RosterController::setRole(Role role) {
  role_ = role;
  changed();
}

platform::Future<bool> RosterController::commitSelection() {
  // Nothing picked counts as success, so a caller can carry on. False means that a run is already
  // under way, that the source cannot add people, or, from runAdd, that a grant failed or was
  // cancelled.
  if (selected_.empty()) return platform::Future<bool>::ready(true);
  if (adding_ || !source_.addUser) return platform::Future<bool>::ready(false);
  platform::Future<bool> adding = runAdd(self<RosterController>());
  hold(adding);
  return adding;
}

platform::Future<bool> RosterController::runAdd(Self self) {
  self->adding_ = true;
  self->fieldError_.reset();
  self->changed();
  // Role, picks and query are copied because they can change during the awaits. The loop also
  // needs its own list, as it erases from selected_ while it runs.
  const Role role = self->role_;
  const std::vector<std::shared_ptr<User>> picked = self->selected_;
  const std::string foundBy = self->query_;
  std::exception_ptr failure;
  // One grant after another, so that a failure leaves the ones after it picked.
  for (const std::shared_ptr<User>& user : picked) {
    platform::Future<void> adding = self->source_.addUser(user, role);
    failure = co_await platform::failureOf(adding, platform::Cancellation::returned);
    // A cancellation ends the run without an error text; those already granted have left selected_
    // and the others stay picked.
    if (failure && platform::isCancellation(failure)) {
      self->adding_ = false;
      co_return false;
    }
    if (failure) break;
    // Each person leaves the selection as soon as their grant succeeds. With A, B and C picked and
    // B failing, A is gone while B and C remain, so another commit does not grant A again.
    std::erase_if(self->selected_, [&user](const std::shared_ptr<User>& each) { return each->id == user->id; });
  }
  self->adding_ = false;
  if (failure) {
    self->fieldError_ = "Error adding users: " + describeException(failure).text;
    self->changed();
    co_return false;
  }
  // The text the picked people were found by goes; words typed while the grants ran stay.
  if (self->query_ == foundBy) {
    self->query_.clear();
    self->lookedUp_.reset();
    ++self->cleared_;
  }
  self->notices_.post(UserNotificationSeverity::info, "User added successfully");
  self->refresh();
  co_return true;
}

void RosterController::invite(std::string email) {
  // The target is checked here because runInvite dereferences it without looking. One invitation
  // is sent at a time.
  if (inviting_ || !source_.inviteTarget) return;
  spawnHeld(runInvite(self<RosterController>(), std::move(email)));
}

platform::Future<void> RosterController::runInvite(Self self, std::string email) {
  self->inviting_ = true;
  self->fieldError_.reset();
  self->changed();
  const ShareInviteTarget target = *self->source_.inviteTarget;
  // `email` is passed on without a move because the failure text below still names it.
  platform::Future<ShareInvite> creating =
      ShareInviteApi::create(email, target.entityId, target.entityType, std::string(self->inviteRole_.toJson()));
  const std::exception_ptr failure = co_await platform::failureOf(creating);
  self->inviting_ = false;
  if (failure) {
    self->fieldError_ = "Could not invite " + email + ": " + apiErrorMessageOr(failure);
    self->changed();
    co_return;
  }
  self->query_.clear();
  self->lookedUp_.reset();
  ++self->cleared_;
  // The address shown is the one in the created invitation, not the one typed.
  self->notices_.post(UserNotificationSeverity::info, "Invitation sent to " + creating.get().invitedEmail);
  self->changed();
  platform::Future<void> reloading = runLoadInvites(self);
  co_await reloading;
}

const platform::NotifierProviderFamily<RosterController, std::string> rosterControllerProvider(
    "rosterControllerProvider");

}  // namespace tessarel
