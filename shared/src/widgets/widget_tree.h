#pragma once

namespace Gtk {
class Widget;
}

namespace tessarel {

// True when `widget` is `root` or lies anywhere below it; false for none.
[[nodiscard]] bool isWithin(const Gtk::Widget* widget, Gtk::Widget& root);

}  // namespace tessarel
