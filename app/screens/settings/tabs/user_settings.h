#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

class CompanyUsersController;
class User;
class UserRole;

// The "Users" tab: the company's members as a table from 768 wide and as cards below, the role card of the
// selected member, and the add-user dialog. Loads the members when first shown; redraws from its controller alone
// (companyUsersControllerProvider), which runs every request and tells its outcome to the tab shown then. Named
// "UserSettings". Main loop only.
class UserSettings : public Gtk::Box {
 public:
  // `company` names the company whose members are shown (the module's own, for its settings); none: the
  // application's.
  explicit UserSettings(platform::ProviderContainer& container,
                        std::function<std::shared_ptr<User>(platform::ProviderContainer&)> company = {});

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  using Member = std::shared_ptr<UserRole>;

  void rebuild();
  [[nodiscard]] Gtk::Widget* makeTable();
  [[nodiscard]] Gtk::Widget* makeCards();
  [[nodiscard]] Gtk::Widget* makeMenu(const Member& member);
  [[nodiscard]] Gtk::Widget* makeRoleCard();
  void remove(const Member& member);
  void openAddUser();

  platform::ProviderContainer& container_;
  // The controller's key: whose company.
  std::string source_;
  CompanyUsersController* controller_ = nullptr;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* roleCard_ = nullptr;
  Gtk::Widget* addButton_ = nullptr;
  Gtk::Box* tools_ = nullptr;
  MobileLayoutWatch layout_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
