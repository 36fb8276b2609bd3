#pragma once

#include <gtkmm/box.h>

#include "platform/state/provider_container.h"

namespace tessarel {

// The "UI" tab: "Appearance" over the shared appearance panel of the application's preferences, each choice sent
// to the preferences controller (a theme mode to the theme controller too; a gradient toasts "Gradient applied!").
// While the preferences load, a spinner; when they failed, "Error: " and the error, without controls. Named
// "UICustomization". Main loop only.
class UICustomization : public Gtk::Box {
 public:
  explicit UICustomization(platform::ProviderContainer& container);

 private:
  platform::ProviderContainer& container_;
};

}  // namespace tessarel
