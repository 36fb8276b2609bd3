#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/role.h"

namespace tessarel {

class User;
class UserRole;

// The work of the company's "Users" tab, which outlives the tab's widgets: the members as last loaded (server order),
// the search text, the selected member, the loading flag, the add-user dialog's search and add, and the role changes
// and removals under way, each sent once however often it is pressed, with what each tells the user. It reads the
// company, the signed-in user and the HTTP client at the moment of use and follows none of them. The flows that
// return a future raise their failure as it came; the presses (ensureLoaded, changeRole, removeMember, searchForAdd,
// addFound) tell it as a notice. Keyed by the tab's company source ("application", "module"); disposed with the tab
// once nothing of it runs. Main loop only.
class CompanyUsersController final : public platform::ControllerNotifier {
 public:
  using Member = std::shared_ptr<UserRole>;
  using Members = std::vector<Member>;

  struct AvailableRole {
    Role role;
    std::string_view description;
  };
  // The roles the role card offers, in its order.
  [[nodiscard]] static std::span<const AvailableRole> availableRoles();
  // "Pending", "Declined", else "Active".
  [[nodiscard]] static std::string statusLabel(const UserRole& member);

  // Where the company comes from at the moment of use; none reads the application's company.
  using CompanySource = std::function<std::shared_ptr<User>(platform::ProviderContainer& container)>;

  explicit CompanyUsersController(std::string key) : key_(std::move(key)) {}

  // The first call sets where the company comes from; none reads the application's.
  void useCompanySource(CompanySource company);

  [[nodiscard]] const Members& members() const { return members_; }
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const Member& selected() const { return selected_; }
  [[nodiscard]] const std::string& search() const { return search_; }
  void setSearch(std::string text);
  // Selects the member, or clears the selection when it already was the selected one.
  void toggleSelection(const Member& member);

  // Owners and admins of the company; false without a user, a company or a loaded membership of the user.
  [[nodiscard]] bool canManageUsers() const;
  [[nodiscard]] bool isSignedInUser(const UserRole& member) const;
  // The rule holds, the member is someone else and not an owner.
  [[nodiscard]] bool isModifiable(const UserRole& member) const;
  // The members with a person whose name or e-mail holds the search text, in any case.
  [[nodiscard]] Members filteredUsers() const;
  // The role card's line for the selected member.
  [[nodiscard]] std::string roleExplanation() const;
  [[nodiscard]] bool roleEnabled(Role role) const;

  // Loads the members of the company (none: no request); the list stays as it was on failure.
  [[nodiscard]] platform::Future<void> loadEntityUsers();
  // PATCHes the role, then sets it on the record in place.
  [[nodiscard]] platform::Future<void> updateUserRole(Member member, Role role);
  // DELETEs the membership, loads the list again and clears the selection; false when there was no company or
  // no person to remove.
  [[nodiscard]] platform::Future<bool> removeUser(Member member);

  // What a search in the add-user dialog found: the person, or the text to show under the field.
  struct Search {
    std::shared_ptr<User> found;
    std::optional<std::string> error;
  };
  [[nodiscard]] platform::Future<Search> searchUser(std::string email);
  // Invites the person as USER, then loads the list again; false without a company.
  [[nodiscard]] platform::Future<bool> addUser(std::shared_ptr<User> user);

  // The presses of the tab. Loads the members the first time only.
  void ensureLoaded();
  [[nodiscard]] bool changingRole(const UserRole& member) const;
  void changeRole(Member member, Role role);
  [[nodiscard]] bool isRemoving(const UserRole& member) const;
  // After the user confirmed.
  void removeMember(Member member);
  // The add-user dialog: opened afresh, its search under way and what it found, the add under way, added.
  void addDialogOpened();
  [[nodiscard]] bool searchingForAdd() const { return searchingForAdd_; }
  [[nodiscard]] const Search& searchForAddResult() const { return addSearch_; }
  void searchForAdd(std::string email);
  // A search the dialog refused before sending it (an address that is no e-mail): `reason` shows under the field.
  void refuseSearchForAdd(std::string reason);
  [[nodiscard]] bool addingFound() const { return adding_; }
  [[nodiscard]] bool added() const { return added_; }
  void addFound();
  // What the presses that ended tell the user, for the tab shown then.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  // The container, for the rules that read it; reading it changes nothing here.
  [[nodiscard]] platform::ProviderContainer& containerNow() const {
    return const_cast<CompanyUsersController&>(*this).container();
  }
  using Self = std::shared_ptr<CompanyUsersController>;

  [[nodiscard]] static platform::Future<void> loading(Self self);
  [[nodiscard]] static platform::Future<void> updating(Self self, Member member, Role role);
  [[nodiscard]] static platform::Future<bool> removing(Self self, Member member);
  [[nodiscard]] static platform::Future<Search> searching(Self self, std::string email);
  [[nodiscard]] static platform::Future<bool> adding(Self self, std::shared_ptr<User> user);
  // Whether the members, read again, hold the user of `email`.
  [[nodiscard]] static platform::Future<bool> findingMember(Self self, std::string email);
  [[nodiscard]] static platform::Future<void> pressing(Self self, platform::Future<void> work, std::string failed,
                                                       std::string done);
  [[nodiscard]] static platform::Future<void> runSearchForAdd(Self self, std::string email);
  [[nodiscard]] static platform::Future<void> runAddFound(Self self, std::shared_ptr<User> user);
  [[nodiscard]] std::optional<std::string> signedInUserId() const;
  [[nodiscard]] std::shared_ptr<User> heldCompany() const;

  std::string key_;
  bool sourced_ = false;
  CompanySource company_;
  Members members_;
  Member selected_;
  std::string search_;
  bool loading_ = false;
  bool loadAsked_ = false;
  std::set<std::string> changingRoles_;
  std::set<std::string> removals_;
  bool searchingForAdd_ = false;
  Search addSearch_;
  bool adding_ = false;
  bool added_ = false;
  Notices<> notices_;
};

// The "Users" tab's work, by company source.
extern const platform::NotifierProviderFamily<CompanyUsersController, std::string> companyUsersControllerProvider;

}  // namespace tessarel
