/*
 * Draws a grid cell's fill and frame itself, beneath its child, from the child's allocation, so a
 * changed decoration costs a redraw and no new layout.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_table_cell.h"

#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

LineItemTableCell::LineItemTableCell(Gtk::Widget& text, int inset)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), text_(text), inset_(inset) {}

void LineItemTableCell::setDecoration(BoxDecoration decoration) {
  if (decoration == decoration_) return;
  decoration_ = std::move(decoration);
  queue_draw();
}

// Both allocations are in the parent window's coordinates while `cr` starts at the cell's corner,
// hence the subtraction: a cell at x 100 with text at 108, 84 wide, and inset 8 paints from 0, 100
// wide.
bool LineItemTableCell::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (text_.get_visible() && decoration_ != BoxDecoration{}) {
    const Gtk::Allocation own = get_allocation();
    const Gtk::Allocation text = text_.get_allocation();
    paintBoxDecoration(cr,
                       PaintRect{.x = static_cast<double>(text.get_x() - own.get_x() - inset_),
                                 .y = static_cast<double>(text.get_y() - own.get_y() - inset_),
                                 .width = static_cast<double>(text.get_width() + 2 * inset_),
                                 .height = static_cast<double>(text.get_height() + 2 * inset_)},
                       decoration_);
  }
  return Gtk::Box::on_draw(cr);
}

}  // namespace tessarel
