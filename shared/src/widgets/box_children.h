#pragma once

namespace Gtk {
class Container;
class Widget;
}  // namespace Gtk

namespace tessarel {

// Takes `child` out of `parent` at once and destroys it in a later turn, so that a view may replace it from a
// signal handler of the child itself. Removing alone would not do: a removed child, managed or not, lives on
// unparented, and so would the work it started. For children made with new, managed or not.
void discardChild(Gtk::Container& parent, Gtk::Widget& child);

// discardChild for every child of `parent`.
void discardChildren(Gtk::Container& parent);

}  // namespace tessarel
