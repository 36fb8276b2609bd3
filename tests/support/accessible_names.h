#pragma once

#include <string>
#include <vector>

namespace Gtk {
class Widget;
}

namespace tessarel::test {

// What a screen reader finds wrong with the controls showing under `root`, one line each: a button, toggle, menu
// item, entry or link whose accessible name is empty or an icon's ligature (lower case words joined by "_", or a text
// that a label in the same tree draws in the icon font). Each line gives the role, the name read and the widget's
// name (with its nearest named ancestor's when it has none of its own). Walks the accessible tree from `root`'s
// object, as the accessibility bus shows it, reading the objects of the widgets that show.
[[nodiscard]] std::vector<std::string> unnamedControls(Gtk::Widget& root);

// Reads the whole accessible tree from `root`'s object as a screen reader reads it, the objects of hidden widgets
// too: each object's name, description, role, every state it may hold, its parent and its place there. Gives how
// many objects it read. A fault of an object (no state set, a child that is gone) shows as the toolkit's complaint.
int readAccessibleTree(Gtk::Widget& root);

}  // namespace tessarel::test
