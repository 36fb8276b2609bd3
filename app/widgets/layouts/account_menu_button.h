#pragma once

#include <gtkmm/menubutton.h>

#include <memory>

namespace Gtk {
class Menu;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The signed-in user's initials as the chrome's 32-pixel avatar: "U" while the user loads or failed to.
[[nodiscard]] Gtk::Widget* makeAccountAvatar(platform::ProviderContainer& container);

// The account menu (view key "account_menu_button", tooltip "Account"): its face is the avatar, or with `identity`
// the identity tile (avatar, name and e-mail address, the last known user also while it reloads); its menu holds
// "Profile Settings", "Settings" and, in the error colour, "Sign Out". Main loop only; the container must outlive
// the button.
class AccountMenuButton : public Gtk::MenuButton {
 public:
  AccountMenuButton(platform::ProviderContainer& container, bool identity);
  ~AccountMenuButton() override;

  [[nodiscard]] Gtk::Menu& menu() { return *menu_; }

 private:
  void buildFace();

  platform::ProviderContainer& container_;
  bool identity_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace tessarel
