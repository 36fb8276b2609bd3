#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace cadix {

// One entry of a popover menu: a row named `name` that shows `label` on one line (cut with an ellipsis) and gives
// `value` when chosen; the current choice carries a check, a disabled entry only says something.
struct CadixMenuEntry {
  std::string name;
  std::string label;
  std::string value;
  bool checked = false;
  bool enabled = true;
};

// A plain list of entries in the module's popover, `width` wide and at most `maxHeight` high (the popover scrolls
// the rest).
// Completes with the chosen entry's value, none when dismissed. The list is named `listName`. Main loop only.
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> showCadixMenu(Gtk::Widget& anchor,
                                                                                   std::string listName,
                                                                                   std::vector<CadixMenuEntry> entries,
                                                                                   double width = 240,
                                                                                   double maxHeight = 380);

}  // namespace cadix
