#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct WorkspacePlaceholderDialogOptions {
  // The card's widget name; each action's button is "<name>_<value>".
  std::string name;
  // The dialog that a later part of the application brings.
  std::string view;
  std::vector<std::pair<std::string, std::string>> given;
  // (value, label), left to right.
  std::vector<std::pair<std::string, std::string>> actions = {{"close", "Close"}};
};

// The stand-in of a dialog that a later part brings, as an overlay dialog over `context`: the view's name, what it was
// given, and its actions. Completes with the value of the action pressed, none for the barrier. Fails as
// showOverlayDialog without an overlay. Main loop only.
[[nodiscard]] platform::Future<std::optional<std::string>> showWorkspacePlaceholderDialog(
    Gtk::Widget& context, WorkspacePlaceholderDialogOptions options);

}  // namespace tessarel
