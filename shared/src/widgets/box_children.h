#pragma once

namespace Gtk {
class Box;
}

namespace tessarel {

// Takes every child out of `box` at once and deletes them in a later turn, so that a view may rebuild itself from
// a signal handler of one of the children it replaces. The children must have been made with new and not managed.
void discardChildren(Gtk::Box& box);

}  // namespace tessarel
