#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

struct ThemeData;

// Runs `apply` with the current theme now, and again with the new one each time the screen's theme changes, for as
// long as `widget` lives: the way a widget that paints theme colours of its own (decorations, markup colours) stays in
// the theme the generated sheet gives everything else. Main loop only.
void followScreenTheme(Gtk::Widget& widget, std::function<void(const ThemeData&)> apply);

// A managed, left-aligned label named `name` whose markup is `markup` of the screen's theme, now and after each
// change. Main loop only.
[[nodiscard]] Gtk::Label* makeThemedMarkupLabel(const std::string& name,
                                                std::function<std::string(const ThemeData&)> markup);

}  // namespace tessarel
