#pragma once

#include <gtkmm/box.h>
#include <gtkmm/sizegroup.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/share/roster_controller.h"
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

class ContentCard;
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
  // Each "{name}" stands for the person's name ("this user" without one).
  std::string removeConfirmation;
};

struct UserRoleTeamPanelOptions {
  UserRoleTeamPanelTexts texts;
  // Embedded: no card and no heading; a viewer sees the read-only badge above the filter.
  bool embedded = true;
  bool canManage = false;
  // The roster as it stands now; read again on every rebind and after every change that succeeded.
  std::function<std::vector<std::shared_ptr<UserRole>>()> loadUsers;
  // Or the roster as the server has it: read when the panel opens and after every change that went through.
  std::function<platform::Future<std::vector<std::shared_ptr<UserRole>>>()> fetchUsers;
  // Where the add-people field reads the company's members; outlives the panel.
  platform::ProviderContainer* container = nullptr;
  std::function<platform::Future<void>(std::shared_ptr<User> user, Role role)> onAddUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole)> onRemoveUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole, Role role)> onUpdateRole;
  std::optional<ShareInviteTarget> inviteTarget;
  // The roster's key in rosterControllerProvider ("assessment:<id>"); by default the invitation target's, else a
  // roster of the panel's own.
  std::string key;
};

// The roster of the people who hold a role ("user_role_team_panel"): a filter ("user_role_team_panel_filter"), one
// entry per role ("user_role_team_panel_row_<role id>") with the name (the signed-in user's marked "You",
// "user_role_team_panel_you"), the e-mail and, for managers, a role menu of admin, manager, editor, user, viewer and
// guest ("..._role_<role id>") and a menu ("..._remove_<role id>") whose one item, "Remove user"
// ("..._remove_item_<role id>"), asks first, neither for owners nor for the signed-in user's own entry; managers also
// get the add-people field, whose text filters the roster too. From 768 px the entries are a table under "Name",
// "Email", "Role" ("user_role_team_panel_table_header"), below it cards with an avatar letter
// ("user_role_team_panel_avatar_<role id>"). The filter matches as typed; the empty text reads "No users match your
// search" while a filter is typed. A viewer sees "Read Only"
// ("user_role_team_panel_read_only"). The full layout sits in a content card ("user_role_team_panel_card").
// Managers also see the target's pending e-mail invitations ("user_role_team_panel_invites", each
// "user_role_team_panel_invite_<id>" with "..._revoke_<id>"), read when the panel opens, when the share dialog
// around it asks after an invitation, and after a revoke; a failed read shows "Unable to load pending invitations:
// <error>" in their place. The roster's work (its reads, removals, role changes, invitations and the add-people
// field's) is its RosterController's, given this panel's functions each time a panel binds it, so that a change is
// made on the record shown now; the panel shown when a change ends tells it. Main loop only.
class UserRoleTeamPanel : public Gtk::Box {
 public:
  explicit UserRoleTeamPanel(UserRoleTeamPanelOptions options);
  ~UserRoleTeamPanel() override;

  // Reads the roles again and redraws the roster.
  void refresh();
  // The record shown now, whose roles the roster reads and on which it makes its changes; the texts and the rights
  // stay as the panel was built.
  void useRecord(UserRoleTeamPanelOptions options);
  [[nodiscard]] const std::string& rosterKey() const { return key_; }

 private:
  void rebuildRows();
  void applyTheme();
  [[nodiscard]] bool mobileNow() const;
  void scheduleRelayout();
  [[nodiscard]] bool editable(const UserRole& role) const;
  [[nodiscard]] bool isCurrentUser(const UserRole& role) const;
  [[nodiscard]] Gtk::Widget* roleControl(const std::shared_ptr<UserRole>& role);
  [[nodiscard]] Gtk::Widget* removeControl(const std::shared_ptr<UserRole>& role);
  [[nodiscard]] Gtk::Widget* nameLine(const UserRole& role);
  [[nodiscard]] Gtk::Widget* tableRow(Gtk::Widget& name, Gtk::Widget& email, Gtk::Widget& role, Gtk::Widget* action);
  [[nodiscard]] Gtk::Widget* card(const std::shared_ptr<UserRole>& role);
  void askRemoval(std::shared_ptr<UserRole> userRole);
  [[nodiscard]] static platform::Future<void> runAskRemoval(Gtk::Widget& panel, platform::ProviderContainer& container,
                                                            std::string key, UserRoleTeamPanelTexts texts,
                                                            std::shared_ptr<UserRole> userRole);
  void showInvites();

  UserRoleTeamPanelOptions options_;
  std::string key_;
  RosterController* roster_ = nullptr;
  // Where the panel's parts go: the panel itself when embedded, else the column inside the content card.
  Gtk::Box* column_ = nullptr;
  ContentCard* card_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Label* readOnlyEye_ = nullptr;
  Gtk::Label* readOnly_ = nullptr;
  // The table's role and action columns line up across its rows.
  Glib::RefPtr<Gtk::SizeGroup> roleColumn_;
  Glib::RefPtr<Gtk::SizeGroup> actionColumn_;
  bool mobile_ = false;
  bool relayoutPending_ = false;
  sigc::connection theme_;
  Gtk::Entry* filter_ = nullptr;
  Gtk::Box* rows_ = nullptr;
  Gtk::Box* invites_ = nullptr;
  AddPeopleField* addPeople_ = nullptr;
  std::unique_ptr<ShareCommitLink> commitLink_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
