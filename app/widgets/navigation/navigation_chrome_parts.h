#pragma once

#include <gtkmm/enums.h>

#include <functional>

namespace Gtk {
class Widget;
}

namespace tessarel {

// The pieces of the top bar's layer that the navigation renderings show too: the shell hands them down, since
// navigation sits below the layouts that build them. Each factory returns a managed widget; a missing one shows
// nothing.
struct NavigationChromeParts {
  // The utility actions, laid out along the orientation.
  std::function<Gtk::Widget*(Gtk::Orientation)> utilityActions;
  // The account menu button: the identity tile when true, else the avatar alone.
  std::function<Gtk::Widget*(bool identity)> accountMenu;
  // The appearance dialog of narrow windows, over `context`'s window.
  std::function<void(Gtk::Widget& context)> showAppearanceDialog;
  // The notifications dialog, over `context`'s window.
  std::function<void(Gtk::Widget& context)> showNotifications;
};

}  // namespace tessarel
