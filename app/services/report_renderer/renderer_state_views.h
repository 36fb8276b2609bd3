#pragma once

#include <functional>
#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Button;
class Image;
class Widget;
}  // namespace Gtk

namespace tessarel {

// The small states that the renderer views draw in place of a page: all managed, shown, named as given.

// A progress indicator centred in the space it gets.
[[nodiscard]] Gtk::Widget* makeCentredProgress(const std::string& name);
// One line of text centred in the space it gets, wrapped.
[[nodiscard]] Gtk::Widget* makeCentredText(const std::string& name, const std::string& text);
// The icon theme's symbolic icon `iconName` at `size` pixels, in `color`.
[[nodiscard]] Gtk::Image* makeSymbolicIcon(const std::string& iconName, int size, Color color);
// A filled button with a refresh icon before its label, calling `onClick`.
[[nodiscard]] Gtk::Button* makeRefreshButton(const std::string& name, const std::string& label,
                                             std::function<void()> onClick);

}  // namespace tessarel
