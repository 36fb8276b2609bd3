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

// The small states that pages and views draw in place of their content while it loads or when it cannot be shown:
// all managed, shown, named as given.

inline constexpr int kCentredProgressSize = 32;
// A whole page's progress while the content it opens with loads.
inline constexpr int kPageProgressSize = 36;

// How much of its container a progress takes.
enum class ProgressSpace {
  fill,  // all the space: the container grows to give it what there is
  row,   // a row of its own height in a column or card, which it asks no more of
};

// A progress indicator `size` pixels square, centred in the space it gets: the one progress body of a page or view.
[[nodiscard]] Gtk::Widget* makeCentredProgress(const std::string& name, int size = kCentredProgressSize,
                                               ProgressSpace space = ProgressSpace::fill);
// One line of text centred in the space it gets, wrapped.
[[nodiscard]] Gtk::Widget* makeCentredText(const std::string& name, const std::string& text);
// The icon theme's symbolic icon `iconName` at `size` pixels, in `color`.
[[nodiscard]] Gtk::Image* makeSymbolicIcon(const std::string& iconName, int size, Color color);
// A filled button with a refresh icon before its label, calling `onClick`.
[[nodiscard]] Gtk::Button* makeRefreshButton(const std::string& name, const std::string& label,
                                             std::function<void()> onClick);

}  // namespace tessarel
