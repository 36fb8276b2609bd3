#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/share/roster_controller.h"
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

struct AddPeopleFieldOptions {
  // Where the company's members are read and the roster's controller lives; outlives the field.
  platform::ProviderContainer* container = nullptr;
  // The roster's key in rosterControllerProvider, whose source and state the field shows.
  std::string rosterKey;
  // The text typed changed, and with it what the host's roster shows.
  std::function<void(const std::string& text)> onQueryChanged;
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
// input ("add_people_field_error"). Its text, lookup, picks, grants and invitation are the roster's RosterController's,
// so a field built again shows them as they were. Main loop only.
class AddPeopleField : public Gtk::Box {
 public:
  explicit AddPeopleField(AddPeopleFieldOptions options);
  ~AddPeopleField() override;

  // Adds the selection one grant after another; true when all were added (also for an empty selection).
  [[nodiscard]] platform::Future<bool> commitSelection();
  [[nodiscard]] std::size_t selectedCount() const { return roster_->selected().size(); }

 private:
  void rebuild();
  void rebuildSelection();
  void search();
  [[nodiscard]] bool insideDialog() const;
  [[nodiscard]] bool onRoster(const std::string& userId) const;
  [[nodiscard]] std::vector<std::shared_ptr<User>> suggestions() const;
  [[nodiscard]] std::optional<std::string> inviteCandidate(const std::vector<std::shared_ptr<User>>& shown) const;

  AddPeopleFieldOptions options_;
  RosterController* roster_ = nullptr;
  std::uint64_t clearedShown_ = 0;
  std::optional<std::vector<std::shared_ptr<UserRole>>> members_;
  std::optional<std::string> membersError_;
  Gtk::Entry* input_ = nullptr;
  Gtk::Button* clear_ = nullptr;
  Gtk::Label* error_ = nullptr;
  Gtk::Box* suggestions_ = nullptr;
  Gtk::Box* selection_ = nullptr;
  std::unique_ptr<ShareCommitLink> commitLink_;
};

}  // namespace tessarel
