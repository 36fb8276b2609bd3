#pragma once

#include <string>

namespace Gtk {
class TextView;
class Widget;
}  // namespace Gtk

namespace tessarel {

// The multi-line fields of the ticket views: `view` wrapping in a scroller of `minLines` to `maxLines` visible lines
// (0: as many as the text needs), the hint `hint` drawn over it while it is empty ("<name>_hint"), framed unless
// `borderless`. `view` is named `name` and must outlive the returned (managed) widget. Main loop only.
[[nodiscard]] Gtk::Widget* hintedTextField(Gtk::TextView& view, const std::string& name, const std::string& hint,
                                           int minLines, int maxLines, bool borderless = false);

[[nodiscard]] std::string textOf(const Gtk::TextView& view);

}  // namespace tessarel
