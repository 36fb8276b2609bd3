#pragma once

#include <string>
#include <vector>

#include "shared/src/widgets/files/state/files_source_action.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct FilesSourceViews;

// The further ways of adding files under an upload surface ("<name>"): a divider with "or" in its middle
// ("<name>_or"), then a centred, wrapping group of outlined buttons in the actions' order ("<name>_<i>"), each
// calling its action with the button; `stacked`, one under the other instead. None without actions. Main loop only.
[[nodiscard]] Gtk::Widget* makeFileSourceButtons(const std::vector<FilesSourceAction>& actions, const std::string& name,
                                                 bool stacked = false);

// How a files browser draws the actions above: their icons and, in its empty state, these buttons.
[[nodiscard]] FilesSourceViews fileSourceViews();

}  // namespace tessarel
