#pragma once

#include <gtkmm/button.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The signed-in user's initials as the chrome's 32-pixel avatar: "U" while the user loads or failed to.
[[nodiscard]] Gtk::Widget* makeAccountAvatar(platform::ProviderContainer& container);

// The account menu (view key "account_menu_button", tooltip "Account"): its face is the avatar, or with `identity`
// the identity tile (avatar, name and e-mail address, the last known user also while it reloads). A press opens
// its menu (named "account_menu") as an anchored popover over the window: "Profile Settings", "Settings" and, in
// the error colour, "Sign Out". Main loop only; the container must outlive the button.
class AccountMenuButton : public Gtk::Button {
 public:
  AccountMenuButton(platform::ProviderContainer& container, bool identity);

 private:
  void buildFace();
  void openMenu();

  platform::ProviderContainer& container_;
  bool identity_;
};

}  // namespace tessarel
