/*
 * Tests tree membership, counting the root itself, which is_ancestor alone would not.
 */
#include "shared/src/widgets/widget_tree.h"

#include <gtkmm/widget.h>

namespace tessarel {

bool isWithin(const Gtk::Widget* widget, Gtk::Widget& root) {
  return widget && (widget == &root || widget->is_ancestor(root));
}

}  // namespace tessarel
