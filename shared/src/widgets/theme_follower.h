#pragma once

#include <functional>

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ThemeData;

// Runs `apply` with the current theme now, and again with the new one each time the screen's theme changes, for as
// long as `widget` lives: the way a widget that paints theme colours of its own (decorations, markup colours) stays in
// the theme the generated sheet gives everything else. Main loop only.
void followScreenTheme(Gtk::Widget& widget, std::function<void(const ThemeData&)> apply);

}  // namespace tessarel
