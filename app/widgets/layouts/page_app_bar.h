#pragma once

#include <string>

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class Navigator;
}

// Back from the page `view` is part of: to the page beneath it, or to `fallback` when it is the first of its stack
// (a page opened by a link). Main loop only.
void navigateBack(Gtk::Widget& view, const std::string& fallback);
// The same through the navigator of a page, for work that ends after the view that started it was rebuilt.
void navigateBack(const platform::Navigator& navigator, const std::string& fallback);

// The title bar of a page that the shell draws nothing around, at the top of `page` with a separator beneath: the
// back button ("<prefix>_back", which goes back as navigateBack does to `fallback`) and `title` ("<prefix>_title") on
// one line that takes what the bar's other controls leave. Both are shown; returns the bar, for the page to pack
// its own controls after the title. Main loop only; the bar and the separator are managed.
Gtk::Box& pageAppBar(Gtk::Box& page, Gtk::Label& title, const std::string& prefix, std::string fallback);

}  // namespace tessarel
