#pragma once

#include <string>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel {

// Sets the label's markup unless it already shows exactly that: a new text costs a new Pango layout, and most of a
// recycled row's texts repeat from one item to the next.
void setLineItemMarkup(Gtk::Label& label, const std::string& markup);

// Shows `view` and keeps a show_all() of whatever holds it from reaching inside: the view decides on every bind
// which of its parts show. Each view calls it last in its constructor.
void sealLineItemView(Gtk::Widget& view);

// The card of a line-item dialog: the dialog's colour (the surface without one), 12 px corners and a soft shadow.
[[nodiscard]] BoxDecoration lineItemDialogDecoration(const ThemeData& theme);
// The dialog card's managed column: 12 px between its parts, 24 px at the sides, 20 above and 12 below.
[[nodiscard]] Gtk::Box* makeLineItemDialogColumn();

}  // namespace tessarel
