#pragma once

#include <gtkmm/button.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The palette button of the chrome (named "appearance_quick_picker", tooltip "Appearance"): opens the appearance
// panel as a popover anchored below it (named "appearance_popover"). A stored accent, preset or custom gradient
// closes it; theme-mode choices leave it open. The container must outlive the button.
class AppearanceQuickPicker : public Gtk::Button {
 public:
  explicit AppearanceQuickPicker(platform::ProviderContainer& container);

 private:
  platform::ProviderContainer& container_;
};

// The same panel as a modal dialog over `context`'s window (named "mobile_appearance_dialog"), for narrow
// windows; "Close" or a tap beside it closes it.
void showMobileAppearanceDialog(Gtk::Widget& context, platform::ProviderContainer& container);

}  // namespace tessarel
