#pragma once

#include <string>
#include <vector>

#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace Gtk {
class FlowBox;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

// The pieces the mailbox's rows, headers and panes are built of. Main loop only; the widgets are managed.

// A left-aligned label of `text` in `style` and `color`, cut with an ellipsis at the end unless `ellipsize` is false.
[[nodiscard]] Gtk::Label* makeMailboxLabel(const std::string& text, const TextStyle& style, Color color,
                                           bool ellipsize = true);
// A wrapping row of `children`, `spacing` apart in both directions, that selects nothing.
[[nodiscard]] Gtk::FlowBox* makeMailboxWrap(const std::vector<Gtk::Widget*>& children, int spacing = 8);

}  // namespace tessarel
