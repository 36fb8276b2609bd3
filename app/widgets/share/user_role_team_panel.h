#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/share/add_people_field.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/role.h"
#include "shared/src/models/share_invite.h"

namespace Gtk {
class Button;
class ComboBoxText;
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class ShareCommitLink;
class User;
class UserRole;

struct UserRoleTeamPanelTexts {
  std::string title;
  std::string subtitle;
  std::string readOnlySubtitle;
  std::string emptyText;
  std::string addHint;
  std::string duplicateMessage;
  std::string removeTitle;
  // "{name}" stands for the person's name ("this user" without one).
  std::string removeConfirmation;
};

struct UserRoleTeamPanelOptions {
  UserRoleTeamPanelTexts texts;
  // Embedded: no card and no heading; a viewer sees the read-only badge above the filter.
  bool embedded = true;
  bool canManage = false;
  // The roster as it stands now; read again on every rebind and after every change that succeeded.
  std::function<std::vector<std::shared_ptr<UserRole>>()> loadUsers;
  // Where the add-people field reads the company's members; outlives the panel.
  platform::ProviderContainer* container = nullptr;
  std::function<platform::Future<void>(std::shared_ptr<User> user, Role role)> onAddUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole)> onRemoveUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole, Role role)> onUpdateRole;
  std::optional<ShareInviteTarget> inviteTarget;
};

// The roster of the people who hold a role ("user_role_team_panel"): a filter ("user_role_team_panel_filter"), one
// row per role ("user_role_team_panel_row_<role id>") with the name, the e-mail and, for managers, a role menu of
// admin, manager, editor, user, viewer and guest ("..._role_<role id>", none for owners) and a remove button
// ("..._remove_<role id>") that asks first; managers also get the add-people field, whose text filters the roster
// too. The filter matches as typed; the empty text reads "No
// users match your search" while a filter is typed. A viewer sees "Read Only" ("user_role_team_panel_read_only").
// Managers also see the target's pending e-mail invitations ("user_role_team_panel_invites", each
// "user_role_team_panel_invite_<id>" with "..._revoke_<id>"), read when the panel opens, when the share dialog
// around it asks after an invitation, and after a revoke; a failed read shows "Unable to load pending invitations:
// <error>" in their place. Work it started dies with it. Main loop only.
class UserRoleTeamPanel : public Gtk::Box {
 public:
  explicit UserRoleTeamPanel(UserRoleTeamPanelOptions options);
  ~UserRoleTeamPanel() override;

  // Reads the roles again and redraws the roster.
  void refresh();

 private:
  void rebuildRows();
  void askRemoval(std::shared_ptr<UserRole> userRole);
  void changeRole(std::shared_ptr<UserRole> userRole, Role role);
  [[nodiscard]] static platform::Future<void> runLoadInvites(UserRoleTeamPanel* self,
                                                             platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runRemove(UserRoleTeamPanel* self, std::shared_ptr<UserRole> userRole,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runChangeRole(UserRoleTeamPanel* self, std::shared_ptr<UserRole> userRole,
                                                            Role role, platform::CancellationToken token);

  void loadInvites();
  [[nodiscard]] platform::Future<void> reloadInvites();
  void showInvites(const std::vector<ShareInvite>& invites, const std::optional<std::string>& error);
  [[nodiscard]] static platform::Future<void> runRevoke(UserRoleTeamPanel* self, ShareInvite invite,
                                                        platform::CancellationToken token);

  UserRoleTeamPanelOptions options_;
  std::vector<std::shared_ptr<UserRole>> roles_;
  Gtk::Entry* filter_ = nullptr;
  Gtk::Box* rows_ = nullptr;
  Gtk::Box* invites_ = nullptr;
  AddPeopleField* addPeople_ = nullptr;
  std::string query_;
  bool busy_ = false;
  std::unique_ptr<ShareCommitLink> commitLink_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
