/*
 * Draws one row's slice of a card that spans several list rows. The setters store the row's
 * position and the card's look and queue a redraw; the draw handler paints the background clipped
 * to the row, then lets the base class draw the children over it.
 */
#include "app/screens/assessments/widgets/image_views/image_group_card_row.h"

#include <algorithm>

#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

ImageGroupCardRow::ImageGroupCardRow() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) { set_app_paintable(true); }

void ImageGroupCardRow::place(std::string group, bool first, bool last, int gap) {
  group_ = std::move(group);
  first_ = first;
  last_ = last;
  gap_ = gap;
  queue_draw();
}

void ImageGroupCardRow::setCard(BoxDecoration card) {
  if (card == card_) return;
  card_ = std::move(card);
  queue_draw();
}

bool ImageGroupCardRow::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A row inside the card paints the card on past its edges, where its neighbours' slices continue it; the
  // allocation clips the rest away.
  const double beyond =
      std::max({card_.radius.topLeft, card_.radius.topRight, card_.radius.bottomLeft, card_.radius.bottomRight}) +
      (card_.border ? card_.border->width : 0) + 2;
  // With a largest radius of 12 and a border of 1, beyond is 15: a middle row 80 high paints from
  // -15 to 95 and shows 0 to 80, so no rounded corner falls inside it. A last row 80 high with a
  // gap of 12 ends its card at 68.
  const double height = get_allocated_height();
  const double top = first_ ? 0 : -beyond;
  const double bottom = last_ ? std::max(0.0, height - gap_) : height + beyond;
  cr->save();
  cr->rectangle(0, 0, get_allocated_width(), last_ ? bottom : height);
  cr->clip();
  paintBoxDecoration(cr, PaintRect{.x = 0, .y = top, .width = double(get_allocated_width()), .height = bottom - top},
                     card_);
  cr->restore();
  return Gtk::Box::on_draw(cr);
}

}  // namespace tessarel
