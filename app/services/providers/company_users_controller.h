#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

class User;
class UserRole;

// The state and rules of the company's "Users" tab: the members as last loaded (server order), the search text,
// the selected member and the loading flag, owned by the tab for its life. The tab reads the company, the
// signed-in user and the HTTP client at the moment of use and follows none of them. Flows raise their failure as
// it came; the tab prefixes it for its toast. Held through a shared_ptr so that a flow outlives a closed tab and
// then ends silently (`onChanged` cleared). Main loop only.
class CompanyUsersController : public std::enable_shared_from_this<CompanyUsersController> {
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

  explicit CompanyUsersController(platform::ProviderContainer& container, CompanySource company = {});

  // Called after each change of the state; the tab redraws.
  std::function<void()> onChanged;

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

 private:
  using Self = std::shared_ptr<CompanyUsersController>;

  [[nodiscard]] static platform::Future<void> loading(Self self);
  [[nodiscard]] static platform::Future<void> updating(Self self, Member member, Role role);
  [[nodiscard]] static platform::Future<bool> removing(Self self, Member member);
  [[nodiscard]] static platform::Future<Search> searching(Self self, std::string email);
  [[nodiscard]] static platform::Future<bool> adding(Self self, std::shared_ptr<User> user);
  [[nodiscard]] std::optional<std::string> signedInUserId() const;
  [[nodiscard]] std::shared_ptr<User> heldCompany() const;
  void notifyChanged() const;

  platform::ProviderContainer& container_;
  CompanySource company_;
  Members members_;
  Member selected_;
  std::string search_;
  bool loading_ = false;
};

}  // namespace tessarel
