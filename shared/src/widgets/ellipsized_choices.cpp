/*
 * Walks a combo box's cells and changes only those that render text.
 */
#include "shared/src/widgets/ellipsized_choices.h"

#include <gtkmm/cellrenderertext.h>
#include <gtkmm/comboboxtext.h>

namespace tessarel {

void ellipsizeChoices(Gtk::ComboBoxText& choices, int widthChars) {
  for (Gtk::CellRenderer* cell : choices.get_cells()) {
    if (auto* text = dynamic_cast<Gtk::CellRendererText*>(cell)) {
      text->property_ellipsize() = Pango::ELLIPSIZE_END;
      // A negative count leaves the cell's own width setting alone.
      if (widthChars >= 0) text->property_width_chars() = widthChars;
    }
  }
}

}  // namespace tessarel
