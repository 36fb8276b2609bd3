#pragma once

#include <gtkmm/box.h>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The "UI" tab of the module's settings: the application's appearance page over the module's preferences and theme
// controllers (a theme mode stores "ui_preferences" and "themeMode"), "Gradient applied!" as the module's info
// toast. Named "UICustomization". Main loop only; the container outlives the tab.
class UICustomization : public Gtk::Box {
 public:
  explicit UICustomization(tessarel::platform::ProviderContainer& container);
};

}  // namespace cadix
