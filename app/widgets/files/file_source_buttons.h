#pragma once

#include <string>
#include <vector>

#include "shared/src/widgets/files/state/files_source_action.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The further ways of adding files under an upload surface ("<name>"): a divider with "or" in its middle
// ("<name>_or"), then a centred, wrapping group of outlined buttons in the actions' order ("<name>_<i>"), each
// calling its action with the button. None without actions. Main loop only.
[[nodiscard]] Gtk::Widget* makeFileSourceButtons(const std::vector<FilesSourceAction>& actions,
                                                 const std::string& name);

}  // namespace tessarel
