#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/role.h"
#include "shared/src/models/share_invite.h"

namespace tessarel {

class User;
class UserRole;

// Whom an e-mail invitation is for: the kind of thing, its id and how a sentence names it ("this assessment").
struct ShareInviteTarget {
  ShareInviteEntityType entityType = ShareInviteEntityType::report;
  std::string entityId;
  std::string label;
};

// Where a roster's people come from and how a change of it is made. Its functions hold no widget: they hold the
// record, or reach the server through the container. The view bound last gives them, so that a change is made on
// the record it shows now.
struct RosterSource {
  // The roster as the record holds it now.
  std::function<std::vector<std::shared_ptr<UserRole>>()> loadUsers;
  // Or the roster as the server has it, read when the roster opens and after each change that went through.
  std::function<platform::Future<std::vector<std::shared_ptr<UserRole>>>()> fetchUsers;
  std::function<platform::Future<void>(std::shared_ptr<User> user, Role role)> addUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole)> removeUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole, Role role)> updateRole;
  std::optional<ShareInviteTarget> inviteTarget;
  // Why a person found is not offered: already on the roster.
  std::string duplicateMessage;
  bool canManage = false;
};

// The work of one roster of people who hold a role on a record (its panel and its add-people field), which outlives
// their widgets: the roster read, the removals and role changes under way, the pending e-mail invitations, and the
// field's text, its lookup, the people picked with their role, their grants and the invitation under way. Each write
// is sent once however often it is pressed; what it tells the user is left for the panel shown when it ends. Keyed by
// the record ("assessment:<id>"); disposed once no panel binds it and nothing of it runs. Main loop only.
class RosterController final : public platform::ControllerNotifier {
 public:
  explicit RosterController(std::string key) : key_(std::move(key)) {}

  // The panel shown now gives its source: the roster is read again from it.
  void use(RosterSource source);
  [[nodiscard]] const RosterSource& source() const { return source_; }
  [[nodiscard]] const std::vector<std::shared_ptr<UserRole>>& roles() const { return roles_; }
  // A server read of the roster runs.
  [[nodiscard]] bool loading() const { return loading_; }
  // The roster again: the record's now, or the server's.
  void refresh();

  // A removal or a role change runs; neither starts another.
  [[nodiscard]] bool busy() const { return busy_; }
  // After the user confirmed.
  void remove(std::shared_ptr<UserRole> userRole);
  void changeRole(std::shared_ptr<UserRole> userRole, Role role);

  // The target's pending invitations, for a manager; the error of their last read.
  [[nodiscard]] const std::vector<ShareInvite>& invites() const { return invites_; }
  [[nodiscard]] const std::optional<std::string>& invitesError() const { return invitesError_; }
  [[nodiscard]] bool invitesShown() const { return invitesShown_; }
  [[nodiscard]] platform::Future<void> reloadInvites();
  void revoke(ShareInvite invite);

  // The add-people field: its text (each key typed, shown by the field itself), the lookup of a typed e-mail, the
  // people picked and their role, and the invitation's role.
  [[nodiscard]] const std::string& query() const { return query_; }
  // Each key typed (shown by the field itself, so it notifies nothing): what was found and the error go with the text
  // they were for.
  void setQuery(std::string text);
  // Looks the trimmed text up as an e-mail; only the newest lookup applies. An empty text clears what was found.
  void lookUp();
  [[nodiscard]] bool lookingUp() const { return lookingUp_; }
  [[nodiscard]] const std::shared_ptr<User>& lookedUp() const { return lookedUp_; }
  // The failure shown under the field, or none.
  [[nodiscard]] const std::optional<std::string>& fieldError() const { return fieldError_; }
  void showFieldError(std::optional<std::string> text);
  [[nodiscard]] const std::vector<std::shared_ptr<User>>& selected() const { return selected_; }
  void toggle(const std::shared_ptr<User>& user, bool on);
  [[nodiscard]] Role role() const { return role_; }
  void setRole(Role role);
  [[nodiscard]] Role inviteRole() const { return inviteRole_; }
  void setInviteRole(Role role) { inviteRole_ = role; }
  // Grants the picked people their role, one after another, so that a failure leaves the ones after it picked; true
  // when all went through (also for none), false at once while the grants run.
  [[nodiscard]] platform::Future<bool> commitSelection();
  [[nodiscard]] bool adding() const { return adding_; }
  // Invites `email` to the target with the invitation's role; nothing while one runs.
  void invite(std::string email);
  [[nodiscard]] bool inviting() const { return inviting_; }
  // Moves on each time the field was emptied (after the picked people were added or an invitation was sent).
  [[nodiscard]] std::uint64_t cleared() const { return cleared_; }

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  using Self = std::shared_ptr<RosterController>;

  [[nodiscard]] bool onRoster(const std::string& userId) const;
  [[nodiscard]] static platform::Future<void> runFetch(Self self);
  [[nodiscard]] static platform::Future<void> runRemove(Self self, std::shared_ptr<UserRole> userRole);
  [[nodiscard]] static platform::Future<void> runChangeRole(Self self, std::shared_ptr<UserRole> userRole, Role role);
  [[nodiscard]] static platform::Future<void> runLoadInvites(Self self);
  [[nodiscard]] static platform::Future<void> runRevoke(Self self, ShareInvite invite);
  [[nodiscard]] static platform::Future<void> runLookUp(Self self, std::string email, int request);
  [[nodiscard]] static platform::Future<bool> runAdd(Self self);
  [[nodiscard]] static platform::Future<void> runInvite(Self self, std::string email);

  std::string key_;
  RosterSource source_;
  bool used_ = false;
  std::vector<std::shared_ptr<UserRole>> roles_;
  bool loading_ = false;
  bool busy_ = false;
  std::vector<ShareInvite> invites_;
  std::optional<std::string> invitesError_;
  bool invitesShown_ = false;
  std::string query_;
  bool lookingUp_ = false;
  int lookups_ = 0;
  std::shared_ptr<User> lookedUp_;
  std::optional<std::string> fieldError_;
  std::vector<std::shared_ptr<User>> selected_;
  Role role_ = Role::admin;
  Role inviteRole_ = Role::viewer;
  bool adding_ = false;
  bool inviting_ = false;
  std::uint64_t cleared_ = 0;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<RosterController, std::string> rosterControllerProvider;

}  // namespace tessarel
