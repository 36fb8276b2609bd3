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
  Gtk::Box* body_ = nullptr;
  // What the body shows: 0 loading, 1 failed, 2 the panel; the panel itself follows each record.
  int shown_ = -1;
};

}  // namespace tessarel
