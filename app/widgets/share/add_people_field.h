#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/role.h"
#include "shared/src/models/share_invite.h"

namespace Gtk {
class Button;
class ComboBoxText;
class Entry;
class Label;
class Spinner;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class ShareCommitLink;
class User;
class UserRole;

// Whom an e-mail invitation is for: the kind of thing, its id and how a sentence names it ("this assessment").
struct ShareInviteTarget {
  ShareInviteEntityType entityType = ShareInviteEntityType::report;
  std::string entityId;
  std::string label;
};

struct AddPeopleFieldOptions {
  // Where the company's members are read; outlives the field.
  platform::ProviderContainer* container = nullptr;
  // The roster as the host shows it: people in it are neither suggested nor invited.
  std::vector<std::shared_ptr<UserRole>> existingRoles;
  std::string duplicateMessage;
  std::function<platform::Future<void>(std::shared_ptr<User> user, Role role)> onAdd;
  std::function<void()> onAdded;
  std::function<void(const std::string& text)> onQueryChanged;
  std::optional<ShareInviteTarget> inviteTarget;
  std::function<void(const ShareInvite& invite)> onInviteSent;
};

// The role descriptions beside the selection's role ("Full access to all features", ...).
[[nodiscard]] std::string addPeopleRoleDescription(Role role);

// The input through which a manager picks people for a roster ("add_people_field"): "Add people by name or email"
// ("add_people_field_input") with "Clear" ("add_people_field_clear"); the company's members not on the roster, by
// e-mail, to tick ("add_people_field_user_<id>") in at most 168 px ("add_people_field_suggestions"); for a text
// with "@" and no invitation target the lookup row ("add_people_field_lookup"), with one the invitation row
// ("add_people_invite_tile": "add_people_invite_role", "add_people_invite_button"), which sends at once; the
// selection's chips ("add_people_field_chip_<id>") with "Role" ("add_people_field_role", ADMIN at first) and its
// description ("add_people_field_role_description"), and "Add"/"Add <n>" ("add_people_field_add") outside the share
// dialog, " — applied when you press Done" inside it, where Done commits the selection. Failures show under the
// input ("add_people_field_error"). Work it started dies with it. Main loop only.
class AddPeopleField : public Gtk::Box {
 public:
  explicit AddPeopleField(AddPeopleFieldOptions options);
  ~AddPeopleField() override;

  // The roster changed: its people leave the suggestions.
  void setExistingRoles(std::vector<std::shared_ptr<UserRole>> roles);
  // Adds the selection one grant after another; true when all were added (also for an empty selection).
  [[nodiscard]] platform::Future<bool> commitSelection();
  [[nodiscard]] std::size_t selectedCount() const { return selected_.size(); }

 private:
  void rebuild();
  void rebuildSelection();
  void toggle(const std::shared_ptr<User>& user, bool on);
  void search();
  void showError(const std::optional<std::string>& text);
  [[nodiscard]] bool insideDialog() const;
  [[nodiscard]] bool onRoster(const std::string& userId) const;
  [[nodiscard]] std::vector<std::shared_ptr<User>> suggestions() const;
  [[nodiscard]] std::optional<std::string> inviteCandidate(const std::vector<std::shared_ptr<User>>& shown) const;
  [[nodiscard]] static platform::Future<void> runSearch(AddPeopleField* self, std::string email, int request,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> runAdd(AddPeopleField* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runInvite(AddPeopleField* self, std::string email,
                                                        platform::CancellationToken token);

  AddPeopleFieldOptions options_;
  std::optional<std::vector<std::shared_ptr<UserRole>>> members_;
  std::optional<std::string> membersError_;
  std::vector<std::shared_ptr<User>> selected_;
  std::shared_ptr<User> lookedUp_;
  Role role_ = Role::admin;
  Role inviteRole_ = Role::viewer;
  bool lookingUp_ = false;
  bool adding_ = false;
  bool inviting_ = false;
  int requests_ = 0;
  Gtk::Entry* input_ = nullptr;
  Gtk::Button* clear_ = nullptr;
  Gtk::Label* error_ = nullptr;
  Gtk::Box* suggestions_ = nullptr;
  Gtk::Box* selection_ = nullptr;
  std::unique_ptr<ShareCommitLink> commitLink_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
