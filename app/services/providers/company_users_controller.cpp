/*
 * Loads the members of a company, decides who may change them, and runs the role changes, removals
 * and invitations. The loaded list is what the permission rules, the filter and the check for
 * people already present read, so while it is empty nobody may manage anyone. The operations that
 * return a future leave failures to their caller. The button handlers wrap them: they set a busy
 * mark first, spawn a held coroutine, clear the mark when the work ends and turn the outcome into
 * a notice or a dialog result.
 */
#include "app/services/providers/company_users_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/providers/company_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/records/company_data_api.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// The owner role is listed although roleEnabled() refuses it. The table has static storage, so the
// span that availableRoles() returns stays valid.
constexpr CompanyUsersController::AvailableRole kAvailableRoles[] = {
    {Role::owner, "Full ownership and control (cannot be assigned)"},
    {Role::admin, "Full access to all features and settings"},
    {Role::user, "Can view and create reports and assessments"},
    {Role::manager, "Can manage properties, assessments, and reports"},
    {Role::editor, "Can edit and modify content and data"},
    {Role::viewer, "Read-only access to data"},
    {Role::guest, "Limited access to specific resources"},
};

// The id is encoded as one path segment, so a slash in it cannot change the route. `tail` brings
// its own slash: for id 42, "/role" gives /go-api/user-roles/42/role and "" gives
// /go-api/user-roles/42.
std::string roleUrl(const UserRole& member, std::string_view tail) {
  return goApiUrl("/go-api/user-roles/" + platform::encodePathSegment(member.id.value_or("")) + std::string(tail));
}

}  // namespace

std::span<const CompanyUsersController::AvailableRole> CompanyUsersController::availableRoles() {
  return kAvailableRoles;
}

std::string CompanyUsersController::statusLabel(const UserRole& member) {
  if (member.status == UserRoleStatus::pending) return "Pending";
  if (member.status == UserRoleStatus::declined) return "Declined";
  // Any other status, a missing one included, reads as active.
  return "Active";
}

void CompanyUsersController::useCompanySource(CompanySource company) {
  // The first source stays for good and later calls are ignored. An empty source counts as given
  // too; heldCompany() then falls back to the company notifier.
  if (sourced_) return;
  sourced_ = true;
  company_ = std::move(company);
}

std::shared_ptr<User> CompanyUsersController::heldCompany() const {
  // Asked anew at each call and not cached, so an operation sees the company held at the moment it
  // runs.
  if (company_) return company_(containerNow());
  const auto* held = containerNow().read(companyProvider).value();
  return held ? *held : nullptr;
}

void CompanyUsersController::setSearch(std::string text) {
  search_ = std::move(text);
  changed();
}

void CompanyUsersController::toggleSelection(const Member& member) {
  // Choosing the selected member again clears the selection, and so does null, which removing()
  // relies on. Members are compared as pointers, not by id.
  selected_ = member && member != selected_ ? member : nullptr;
  changed();
}

std::optional<std::string> CompanyUsersController::signedInUserId() const {
  // With no auth controller installed nobody counts as signed in, which makes canManageUsers()
  // false.
  if (!hasAuthControllerSeam()) return std::nullopt;
  return authControllerSeam().readSignedInUserId(containerNow().read(platform::containerRefProvider));
}

bool CompanyUsersController::canManageUsers() const {
  const std::optional<std::string> me = signedInUserId();
  // `me` must be known before the search below: two missing ids compare equal, so a member without
  // an id would otherwise match a session without a user. isSignedInUser() guards against the same
  // case.
  if (!me || !heldCompany()) return false;
  const auto mine =
      std::ranges::find_if(members_, [&me](const Member& member) { return member->user && member->user->id == me; });
  if (mine == members_.end()) return false;
  // A member without a role counts as a guest, so a missing role never grants rights.
  const Role role = (*mine)->role.value_or(Role::guest);
  return role == Role::owner || role == Role::admin;
}

bool CompanyUsersController::isSignedInUser(const UserRole& member) const {
  const std::optional<std::string> me = signedInUserId();
  return me && member.user && member.user->id == me;
}

// An admin may thus change a viewer, but neither their own entry nor the owner's; an owner cannot
// change their own entry either.
bool CompanyUsersController::isModifiable(const UserRole& member) const {
  return canManageUsers() && !isSignedInUser(member) && member.role.value_or(Role::guest) != Role::owner;
}

CompanyUsersController::Members CompanyUsersController::filteredUsers() const {
  // Both sides are lower-cased, so "ANN" finds "Joanna". An empty search is found at position 0 of
  // any text and lets everyone through, except members without a user, who are skipped below.
  const std::string wanted = lowerCaseUnicode(search_);
  Members shown;
  for (const Member& member : members_) {
    if (!member->user) continue;
    const std::string name = lowerCaseUnicode(member->user->name().value_or(""));
    const std::string email = lowerCaseUnicode(member->user->email.value_or(""));
    if (name.find(wanted) != std::string::npos || email.find(wanted) != std::string::npos) shown.push_back(member);
  }
  return shown;
}

std::string CompanyUsersController::roleExplanation() const {
  if (!selected_) return {};
  const std::optional<std::string> name = selected_->user ? selected_->user->name() : std::nullopt;
  const std::string who = name.value_or("selected user");
  // The order of these tests matters. Owners looking at themselves read that their own role is
  // fixed, and an admin looking at the owner is told that the owner role is fixed before the
  // rights to configure are considered.
  if (isSignedInUser(*selected_)) return "View your current role. You cannot modify your own role.";
  if (selected_->role.value_or(Role::guest) == Role::owner) return "The owner role cannot be modified.";
  if (canManageUsers()) return "Configure roles for " + who + ".";
  return "View roles for " + who + ". Only owners and admins can change roles.";
}

bool CompanyUsersController::roleEnabled(Role role) const {
  // Two separate rules about the owner: the role offered must not be owner, so nobody is promoted
  // to it here, and isModifiable() refuses a member who already is one.
  return selected_ && role != Role::owner && isModifiable(*selected_);
}

platform::Future<void> CompanyUsersController::loading(Self self) {
  self->loading_ = true;
  self->changed();
  // `self` is a parameter and not a capture on purpose: parameters are copied into the coroutine's
  // frame, while captures live in the lambda object, a temporary that is gone once this statement
  // ends.
  platform::Future<void> attempt = [](Self self) -> platform::Future<void> {
    if (const std::shared_ptr<User> company = self->heldCompany()) {
      platform::Future<CompanyDataApi> reading =
          CompanyDataApi::of(self->containerNow().read(platform::containerRefProvider));
      CompanyDataApi api = co_await reading;
      platform::Future<CompanyUsersController::Members> listing = api.listCompanyMembers(company->id.value_or(""));
      CompanyUsersController::Members members = co_await listing;
      // Replaced only after the whole listing has arrived, so a failed load keeps the previous
      // members, and so does a load with no company held.
      self->members_ = std::move(members);
      self->changed();
    }
  }(self);
  // `loading_` is cleared when the attempt ends in either way; cleared inside the attempt, it
  // would stay set after a throw.
  platform::Future<void> settling = platform::whenSettled(std::move(attempt), [self] {
    self->loading_ = false;
    self->changed();
  });
  co_await settling;
}

platform::Future<void> CompanyUsersController::updating(Self self, CompanyUsersController::Member member, Role role) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = self->container().future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<void> sending =
      emptyReply(client->patch(roleUrl(*member, "/role"), Json{{"role", role.toJson()}}, "updateEntityUserRole"));
  co_await sending;
  // Changed only after the server's answer; a failed request throws at the await above and leaves
  // the old role. The member is shared, so an entry of the loaded list shows the new role without
  // a reload.
  member->role = role;
  self->changed();
}

platform::Future<bool> CompanyUsersController::removing(Self self, CompanyUsersController::Member member) {
  // False means that no request was sent; removeMember() then posts no success notice.
  if (!self->heldCompany() || !member->user) co_return false;
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = self->container().future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<void> sending =
      emptyReply(client->delete_(roleUrl(*member, ""), std::nullopt, "deleteEntityUserRole"));
  co_await sending;
  platform::Future<void> reloading = self->loadEntityUsers();
  co_await reloading;
  // The selection may still point to the removed member, which the reloaded list no longer
  // explains.
  self->toggleSelection(nullptr);
  co_return true;
}

platform::Future<CompanyUsersController::Search> CompanyUsersController::searching(Self self, std::string email) {
  platform::Future<std::optional<User>> finding = UserApi::getByEmail(std::move(email));
  std::optional<User> found = co_await finding;
  if (!found) co_return CompanyUsersController::Search{nullptr, "No user found with this email"};
  const std::optional<std::string> me = self->signedInUserId();
  // `found->id` is tested first because two missing ids would compare equal and report a stranger
  // as present. The signed-in user is checked apart from the list, which may not be loaded.
  const bool present = (found->id && found->id == me) ||
                       std::ranges::any_of(self->members_, [&found](const CompanyUsersController::Member& member) {
                         return found->id && member->user && member->user->id == found->id;
                       });
  if (present) co_return CompanyUsersController::Search{nullptr, "This user already has access to this organisation"};
  co_return CompanyUsersController::Search{std::make_shared<User>(std::move(*found)), std::nullopt};
}

platform::Future<bool> CompanyUsersController::adding(Self self, std::shared_ptr<User> user) {
  const std::shared_ptr<User> company = self->heldCompany();
  if (!company) co_return false;
  const std::string email = user->email.value_or("");
  // An invitation sent twice invites twice: when its answer was lost, the members say whether it landed.
  platform::Future<void> inviting =
      foundOutIfLost<void>(confirmedOrNot(UserApi::addUser(*company, *user), "Adding the user was not confirmed"),
                           [self, email] { return findingMember(self, email); });
  co_await inviting;
  // The invitation stands once the server took it; a failed re-read of the members is not its failure.
  afterWrite("the company's members", [self] { return self->loadEntityUsers(); });
  // The reload started above is not awaited here, so the caller hears of the success without
  // waiting for the new list.
  co_return true;
}

// Reloads first, because the list held so far may predate the invitation. The email is matched and
// not the id, and a member without an email never matches, not even when `email` is empty.
platform::Future<bool> CompanyUsersController::findingMember(Self self, std::string email) {
  platform::Future<void> reloading = self->loadEntityUsers();
  co_await reloading;
  co_return std::ranges::any_of(self->members_, [&email](const Member& member) {
    return member && member->user && member->user->email == std::optional<std::string>(email);
  });
}

// The work runs in static coroutines that receive a shared pointer; a member coroutine would hold
// only `this`, which does not keep the controller alive across an await.
platform::Future<void> CompanyUsersController::loadEntityUsers() { return loading(self<CompanyUsersController>()); }

platform::Future<void> CompanyUsersController::updateUserRole(Member member, Role role) {
  return updating(self<CompanyUsersController>(), std::move(member), role);
}

platform::Future<bool> CompanyUsersController::removeUser(Member member) {
  return removing(self<CompanyUsersController>(), std::move(member));
}

platform::Future<CompanyUsersController::Search> CompanyUsersController::searchUser(std::string email) {
  const auto first = email.find_first_not_of(" \t\n\r");
  const auto last = email.find_last_not_of(" \t\n\r");
  // Blank input is answered at once, without a request. Past this check `last` is valid too, since
  // at least one character is not a space.
  if (first == std::string::npos)
    return platform::Future<Search>::ready(Search{nullptr, "Please enter an email address"});
  // For "  ann " `first` is 2 and `last` is 4, so three characters are taken from index 2.
  return searching(self<CompanyUsersController>(), email.substr(first, last - first + 1));
}

platform::Future<bool> CompanyUsersController::addUser(std::shared_ptr<User> user) {
  return adding(self<CompanyUsersController>(), std::move(user));
}

void CompanyUsersController::ensureLoaded() {
  if (loadAsked_) return;
  // Set before the load starts and not reset on failure: this method asks once, and a later
  // attempt has to call loadEntityUsers().
  loadAsked_ = true;
  spawnHeld(pressing(self<CompanyUsersController>(), loadEntityUsers(), "Error loading users: ", ""));
}

bool CompanyUsersController::changingRole(const UserRole& member) const {
  return member.id && changingRoles_.contains(*member.id);
}

void CompanyUsersController::changeRole(Member member, Role role) {
  const std::string id = member->id.value_or("");
  // Busy marks are kept by id, so several members can change at the same time while a second press
  // for the same one is dropped.
  if (!changingRoles_.insert(id).second) return;
  changed();
  // The mark is erased as part of the future that pressing() awaits, so it is gone by the time
  // pressing() calls changed().
  platform::Future<void> updating =
      platform::whenSettled(updateUserRole(std::move(member), role),
                            [self = self<CompanyUsersController>(), id] { self->changingRoles_.erase(id); });
  spawnHeld(pressing(self<CompanyUsersController>(), std::move(updating),
                     "Error updating role: ", "User role updated successfully"));
}

bool CompanyUsersController::isRemoving(const UserRole& member) const {
  return member.id && removals_.contains(*member.id);
}

void CompanyUsersController::removeMember(Member member) {
  const std::string id = member->id.value_or("");
  if (!removals_.insert(id).second) return;
  changed();
  platform::Future<void> removal = [](Self self, Member member, std::string id) -> platform::Future<void> {
    platform::Future<bool> removing = self->removeUser(std::move(member));
    // A cancellation is returned like any failure here, so the mark below is erased in that case
    // as well.
    const std::exception_ptr failure = co_await platform::failureOf(removing, platform::Cancellation::returned);
    self->removals_.erase(id);
    // Thrown on only after the mark is gone; pressing() catches it and words the notice.
    if (failure) std::rethrow_exception(failure);
    // Nothing removed (no company, no person) says nothing.
    if (removing.get()) self->notices_.post(UserNotificationSeverity::info, "User removed successfully");
  }(self<CompanyUsersController>(), std::move(member), id);
  // The success text is empty because pressing() takes a void future and cannot see whether anyone
  // was removed; the coroutine above posts that notice itself.
  spawnHeld(pressing(self<CompanyUsersController>(), std::move(removal), "Error removing user: ", ""));
}

void CompanyUsersController::addDialogOpened() {
  // Reopening the dialog while a search or an add runs keeps its state, so the outcome still shows
  // there.
  if (searchingForAdd_ || adding_) return;
  addSearch_ = {};
  added_ = false;
}

void CompanyUsersController::searchForAdd(std::string email) {
  if (searchingForAdd_) return;
  searchingForAdd_ = true;
  // Emptied at the start, so addFound() cannot send the person of an earlier search while this one
  // runs.
  addSearch_ = {};
  changed();
  spawnHeld(runSearchForAdd(self<CompanyUsersController>(), std::move(email)));
}

void CompanyUsersController::refuseSearchForAdd(std::string reason) {
  // A running search will set its own result, so the refusal is dropped.
  if (searchingForAdd_) return;
  addSearch_ = {nullptr, std::move(reason)};
  changed();
}

platform::Future<void> CompanyUsersController::runSearchForAdd(Self self, std::string email) {
  platform::Future<Search> searching = self->searchUser(std::move(email));
  const std::exception_ptr failure = co_await platform::failureOf(searching, platform::Cancellation::returned);
  self->searchingForAdd_ = false;
  // A cancelled search leaves the empty result set by searchForAdd(); only the busy flag changes,
  // which the changed() below announces.
  if (failure && !platform::isCancellation(failure)) {
    self->addSearch_ = Search{nullptr, "Error searching user: " + describeException(failure).text};
  } else if (!failure) {
    self->addSearch_ = searching.get();
  }
  self->changed();
}

void CompanyUsersController::addFound() {
  if (adding_ || !addSearch_.found) return;
  adding_ = true;
  changed();
  // The coroutine gets its own shared pointer to the person, so resetting `addSearch_` later does
  // not affect a running add.
  spawnHeld(runAddFound(self<CompanyUsersController>(), addSearch_.found));
}

platform::Future<void> CompanyUsersController::runAddFound(Self self, std::shared_ptr<User> user) {
  platform::Future<bool> adding = self->addUser(std::move(user));
  const std::exception_ptr failure = co_await platform::failureOf(adding, platform::Cancellation::returned);
  self->adding_ = false;
  if (failure && !platform::isCancellation(failure)) {
    const std::string text = describeException(failure).text;
    logError("Error adding user: " + text);
    logError("Stack trace: " + describeException(failure).typeName);
    self->notices_.post(UserNotificationSeverity::error, "Error adding user: " + text);
  } else if (!failure && adding.get()) {
    self->added_ = true;
    self->notices_.post(UserNotificationSeverity::info, "User added successfully");
  }
  self->changed();
}

// The common ending of the load, role change and removal. The texts are taken by value because the
// coroutine outlives the call that passed them; an empty `done` means success is not announced.
platform::Future<void> CompanyUsersController::pressing(Self self, platform::Future<void> work, std::string failed,
                                                        std::string done) {
  const std::exception_ptr failure = co_await platform::failureOf(std::move(work), platform::Cancellation::returned);
  // A cancelled action ends silently, with neither a notice nor a changed() call.
  if (platform::isCancellation(failure)) co_return;
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, failed + describeException(failure).text);
  } else if (!done.empty()) {
    self->notices_.post(UserNotificationSeverity::info, std::move(done));
  }
  // Called even when nothing was posted, since the finished work may have cleared a busy mark that
  // the screen still shows.
  self->changed();
}

const platform::NotifierProviderFamily<CompanyUsersController, std::string> companyUsersControllerProvider(
    "companyUsersControllerProvider");

}  // namespace tessarel
