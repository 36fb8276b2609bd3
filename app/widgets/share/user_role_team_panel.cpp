#include "app/widgets/share/user_role_team_panel.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "app/widgets/context_extensions.h"
#include "app/widgets/navigation/material_icon.h"
#include "app/widgets/share/share_commit_scope.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/records/share_invite_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr std::array<Role::Value, 6> kAssignable = {Role::admin, Role::manager, Role::editor,
                                                    Role::user,  Role::viewer,  Role::guest};

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(g_ascii_tolower(c));
  return out;
}

std::string roleLabel(Role role) { return std::string(role.toJson()); }

std::string personName(const User* user) {
  if (user == nullptr) return {};
  if (const std::optional<std::string> name = user->name(); name && !trimText(*name).empty()) return *name;
  return user->email.value_or("");
}

std::string roleId(const UserRole& role) { return role.id.value_or(""); }

bool matches(const User* user, const std::string& query) {
  if (user == nullptr) return false;
  if (query.empty()) return true;
  return lowered(user->name().value_or("")).find(query) != std::string::npos ||
         lowered(user->email.value_or("")).find(query) != std::string::npos;
}

Gtk::Label* userRoleTeamPanelLabel(const std::string& text, const TextStyle& style, Color color,
                                   const std::string& name = {}) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_markup(styledText(text, style, color));
  made->set_halign(Gtk::ALIGN_START);
  made->set_xalign(0);
  made->set_ellipsize(Pango::ELLIPSIZE_END);
  if (!name.empty()) made->set_name(name);
  return made;
}

}  // namespace

UserRoleTeamPanel::UserRoleTeamPanel(UserRoleTeamPanelOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), options_(std::move(options)) {
  set_name("user_role_team_panel");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  if (!options_.embedded) {
    pack_start(*userRoleTeamPanelLabel(options_.texts.title, theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                       "user_role_team_panel_title"),
               false, false);
    pack_start(*userRoleTeamPanelLabel(options_.canManage ? options_.texts.subtitle : options_.texts.readOnlySubtitle,
                                       theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                       "user_role_team_panel_subtitle"),
               false, false);
  }
  if (!options_.canManage) {
    auto* badge = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    badge->set_name("user_role_team_panel_read_only_badge");
    badge->set_halign(options_.embedded ? Gtk::ALIGN_START : Gtk::ALIGN_END);
    auto* eye = Gtk::make_managed<Gtk::Label>();
    eye->set_markup(materialIconMarkup("visibility", 16, theme.colorScheme.onSurfaceVariant));
    badge->pack_start(*eye, false, false);
    badge->pack_start(*userRoleTeamPanelLabel("Read Only", theme.textTheme.labelSmall,
                                              theme.colorScheme.onSurfaceVariant, "user_role_team_panel_read_only"),
                      false, false);
    pack_start(*badge, false, false);
  }

  if (options_.canManage) {
    addPeople_ = Gtk::make_managed<AddPeopleField>(AddPeopleFieldOptions{
        .container = options_.container,
        .existingRoles = options_.loadUsers ? options_.loadUsers() : std::vector<std::shared_ptr<UserRole>>{},
        .duplicateMessage = options_.texts.duplicateMessage,
        .onAdd = options_.onAddUser,
        .onAdded =
            [this] {
              refresh();
              showInfoToast(*this, "User added successfully");
            },
        .onQueryChanged =
            [this](const std::string& text) {
              query_ = text;
              rebuildRows();
            },
        .inviteTarget = options_.inviteTarget,
        .onInviteSent =
            [this](const ShareInvite& invite) {
              showInfoToast(*this, "Invitation sent to " + invite.invitedEmail);
              loadInvites();
            },
    });
    pack_start(*addPeople_, false, false);
  }

  if (!options_.canManage) {
    filter_ = Gtk::make_managed<Gtk::Entry>();
    filter_->set_name("user_role_team_panel_filter");
    filter_->set_placeholder_text("Search users...");
    filter_->signal_changed().connect([this] { rebuildRows(); });
    pack_start(*filter_, false, false);
  }
  rows_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  rows_->set_name("user_role_team_panel_rows");
  pack_start(*rows_, false, false);
  invites_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  invites_->set_name("user_role_team_panel_invites");
  invites_->set_no_show_all(true);
  pack_start(*invites_, false, false);
  show_all();
  refresh();
  if (options_.canManage && options_.inviteTarget) {
    loadInvites();
    // Inside the share dialog, an invitation sent by e-mail shows here once the dialog asks for it.
    commitLink_ = ShareCommitLink::forReload(*this, [this] { return reloadInvites(); });
  }
}

UserRoleTeamPanel::~UserRoleTeamPanel() = default;

void UserRoleTeamPanel::loadInvites() { platform::spawn(scope_, runLoadInvites(this, scope_.token())); }

platform::Future<void> UserRoleTeamPanel::reloadInvites() { return runLoadInvites(this, scope_.token()); }

void UserRoleTeamPanel::refresh() {
  roles_ = options_.loadUsers ? options_.loadUsers() : std::vector<std::shared_ptr<UserRole>>{};
  rebuildRows();
  if (addPeople_ != nullptr) addPeople_->setExistingRoles(roles_);
}

void UserRoleTeamPanel::rebuildRows() {
  for (Gtk::Widget* child : rows_->get_children()) rows_->remove(*child), delete child;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string filterText = filter_ != nullptr ? std::string(filter_->get_text()) : query_;
  const std::string query = lowered(filterText);
  std::size_t shown = 0;
  for (const std::shared_ptr<UserRole>& role : roles_) {
    if (!role || !matches(role->user.get(), query)) continue;
    ++shown;
    const std::string id = roleId(*role);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("user_role_team_panel_row_" + id);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    const std::string name = personName(role->user.get());
    names->pack_start(*userRoleTeamPanelLabel(name.empty() ? "Unknown" : name, theme.textTheme.bodyMedium,
                                              theme.colorScheme.onSurface),
                      false, false);
    if (role->user && role->user->email && *role->user->email != name) {
      names->pack_start(
          *userRoleTeamPanelLabel(*role->user->email, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
          false, false);
    }
    row->pack_start(*names, true, true);
    const Role current = role->role.value_or(Role::user);
    if (options_.canManage && current != Role::owner) {
      auto* menu = Gtk::make_managed<Gtk::ComboBoxText>();
      menu->set_name("user_role_team_panel_role_" + id);
      for (const Role each : kAssignable) menu->append(std::string(Role(each).toJson()), roleLabel(each));
      menu->set_active_id(std::string(current.toJson()));
      menu->set_sensitive(!busy_);
      menu->signal_changed().connect([this, menu, role] {
        const std::string chosen = menu->get_active_id();
        if (!chosen.empty() && chosen != role->role.value_or(Role::user).toJson()) {
          changeRole(role, Role::fromString(chosen));
        }
      });
      row->pack_start(*menu, false, false);
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name("user_role_team_panel_remove_" + id);
      nameIconControl(*remove, "Remove user");
      remove->set_relief(Gtk::RELIEF_NONE);
      remove->add(*makeMaterialIcon("person_remove", 18));
      remove->set_sensitive(!busy_);
      remove->signal_clicked().connect([this, role] { askRemoval(role); });
      row->pack_start(*remove, false, false);
    } else {
      row->pack_start(
          *userRoleTeamPanelLabel(roleLabel(current), theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant),
          false, false);
    }
    rows_->pack_start(*row, false, false);
  }
  if (shown == 0) {
    rows_->pack_start(*userRoleTeamPanelLabel(query.empty() ? options_.texts.emptyText : "No users match your search",
                                              theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                              "user_role_team_panel_empty"),
                      false, false);
  }
  rows_->show_all();
}

platform::Future<void> UserRoleTeamPanel::runLoadInvites(UserRoleTeamPanel* self, platform::CancellationToken token) {
  if (!self->options_.canManage || !self->options_.inviteTarget) co_return;
  const ShareInviteTarget target = *self->options_.inviteTarget;
  std::vector<ShareInvite> invites;
  std::exception_ptr failure;
  try {
    platform::Future<std::vector<ShareInvite>> listing =
        ShareInviteApi::listForEntity(target.entityId, target.entityType);
    invites = co_await listing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    logWarning("UserRoleTeamPanel: invitations load error: " + describeException(failure).text);
    self->showInvites({}, apiErrorMessageOr(failure));
    co_return;
  }
  std::erase_if(invites, [](const ShareInvite& invite) { return invite.status != ShareInviteStatus::pending; });
  self->showInvites(invites, std::nullopt);
}

void UserRoleTeamPanel::showInvites(const std::vector<ShareInvite>& invites, const std::optional<std::string>& error) {
  for (Gtk::Widget* child : invites_->get_children()) invites_->remove(*child), delete child;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  if (error) {
    invites_->pack_start(
        *userRoleTeamPanelLabel("Unable to load pending invitations: " + *error, theme.textTheme.bodySmall,
                                theme.colorScheme.error, "user_role_team_panel_invites_error"),
        false, false);
  } else if (!invites.empty()) {
    invites_->pack_start(*userRoleTeamPanelLabel("Pending invitations", theme.textTheme.titleSmall,
                                                 theme.colorScheme.onSurface, "user_role_team_panel_invites_heading"),
                         false, false);
    for (const ShareInvite& invite : invites) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("user_role_team_panel_invite_" + invite.id);
      auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      lines->pack_start(
          *userRoleTeamPanelLabel(invite.invitedEmail, theme.textTheme.bodyMedium, theme.colorScheme.onSurface), false,
          false);
      std::string detail = invite.role;
      for (char& c : detail) c = static_cast<char>(g_ascii_toupper(c));
      if (invite.expiresAt) detail += " — expires " + formatDatePattern(*invite.expiresAt, "yyyy-MM-dd");
      lines->pack_start(*userRoleTeamPanelLabel(detail, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                                "user_role_team_panel_invite_detail_" + invite.id),
                        false, false);
      row->pack_start(*lines, true, true);
      auto* revoke = Gtk::make_managed<Gtk::Button>();
      revoke->set_name("user_role_team_panel_revoke_" + invite.id);
      nameIconControl(*revoke, "Revoke invitation");
      revoke->set_relief(Gtk::RELIEF_NONE);
      auto* icon = Gtk::make_managed<Gtk::Label>();
      icon->set_markup(materialIconMarkup("cancel", 18, theme.colorScheme.error));
      revoke->add(*icon);
      revoke->signal_clicked().connect(
          [this, invite] { platform::spawn(scope_, runRevoke(this, invite, scope_.token())); });
      row->pack_start(*revoke, false, false);
      invites_->pack_start(*row, false, false);
    }
  }
  // The box itself is left out of show_all(), so its rows are shown one by one.
  for (Gtk::Widget* child : invites_->get_children()) child->show_all();
  invites_->set_visible(error.has_value() || !invites.empty());
}

platform::Future<void> UserRoleTeamPanel::runRevoke(UserRoleTeamPanel* self, ShareInvite invite,
                                                    platform::CancellationToken token) {
  std::exception_ptr failure;
  try {
    platform::Future<void> revoking = ShareInviteApi::revoke(invite.id);
    co_await revoking;
  } catch (...) {
    failure = std::current_exception();
  }
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    showErrorToast(*self, "Error revoking invitation: " + describeException(failure).text);
    co_return;
  }
  showInfoToast(*self, "Invitation to " + invite.invitedEmail + " revoked");
  platform::Future<void> reloading = runLoadInvites(self, token);
  co_await reloading;
}

void UserRoleTeamPanel::askRemoval(std::shared_ptr<UserRole> userRole) {
  if (busy_ || !options_.onRemoveUser) return;
  busy_ = true;
  platform::spawn(scope_, runRemove(this, std::move(userRole), scope_.token()));
}

platform::Future<void> UserRoleTeamPanel::runRemove(UserRoleTeamPanel* self, std::shared_ptr<UserRole> userRole,
                                                    platform::CancellationToken token) {
  std::string message = self->options_.texts.removeConfirmation;
  const std::string name = personName(userRole->user.get());
  if (const std::size_t at = message.find("{name}"); at != std::string::npos) {
    message.replace(at, 6, name.empty() ? "this user" : name);
  }
  platform::Future<bool> asking = confirm(*self, {.title = self->options_.texts.removeTitle,
                                                  .message = message,
                                                  .confirmLabel = "Remove",
                                                  .name = "user_role_team_panel_remove_question"});
  bool agreed = false;
  try {
    agreed = co_await asking;
  } catch (...) {
  }
  if (token.isCancelled()) co_return;
  if (!agreed) {
    self->busy_ = false;
    co_return;
  }
  std::exception_ptr failure;
  try {
    platform::Future<void> removing = self->options_.onRemoveUser(userRole);
    co_await removing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  self->busy_ = false;
  if (failure) {
    showErrorToast(*self, "Error removing user: " + describeException(failure).text);
  } else {
    showInfoToast(*self, "User removed successfully");
  }
  self->refresh();
}

void UserRoleTeamPanel::changeRole(std::shared_ptr<UserRole> userRole, Role role) {
  if (busy_ || !options_.onUpdateRole) return;
  busy_ = true;
  platform::spawn(scope_, runChangeRole(this, std::move(userRole), role, scope_.token()));
}

platform::Future<void> UserRoleTeamPanel::runChangeRole(UserRoleTeamPanel* self, std::shared_ptr<UserRole> userRole,
                                                        Role role, platform::CancellationToken token) {
  std::exception_ptr failure;
  try {
    platform::Future<void> changing = self->options_.onUpdateRole(userRole, role);
    co_await changing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  self->busy_ = false;
  if (failure) {
    showErrorToast(*self, "Error updating role: " + describeException(failure).text);
  } else {
    showInfoToast(*self, "User role updated successfully");
  }
  // A failed change shows the stored role again.
  self->refresh();
}

}  // namespace tessarel
