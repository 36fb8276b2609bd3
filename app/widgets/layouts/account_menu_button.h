#pragma once

#include <gtkmm/button.h>

#include <functional>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The signed-in user's initials as the chrome's 32-pixel avatar: "U" while the user loads or failed to.
[[nodiscard]] Gtk::Widget* makeAccountAvatar(platform::ProviderContainer& container);

// Opens the signed-in user's profile dialog over `context`'s window. The dialog belongs to the sign-in screens, above
// the layouts: the route table hands its opener to the shell.
using ProfileDialogOpener = std::function<void(Gtk::Widget& context)>;

// The account menu (view key "account_menu_button", tooltip "Account"): its face is the avatar, or with `identity`
// the identity tile (avatar, name and e-mail address, the last known user also while it reloads). A press opens
// its menu (named "account_menu") as an anchored popover over the window: "Profile Settings" (the profile dialog
// through `openProfile` from 768 pixels, the page "/settings/profile" below or without an opener), "Settings" and,
// in the error colour, "Sign Out". Main loop only; the container must outlive the button.
class AccountMenuButton : public Gtk::Button {
 public:
  AccountMenuButton(platform::ProviderContainer& container, bool identity, ProfileDialogOpener openProfile = {});

 private:
  void buildFace();
  void openMenu();
  void showProfile();

  platform::ProviderContainer& container_;
  bool identity_;
  ProfileDialogOpener openProfile_;
};

}  // namespace tessarel
