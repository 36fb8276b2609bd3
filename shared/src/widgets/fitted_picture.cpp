/*
 * Draws a pixbuf into a rectangle by moving the origin to the scaled picture's corner and then
 * scaling, between a save and a restore.
 */
#include "shared/src/widgets/fitted_picture.h"

#include <gdkmm/general.h>

#include <algorithm>

namespace tessarel {

void paintFittedPicture(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Gdk::Pixbuf>& picture,
                        const PaintRect& box, PictureFit fit) {
  if (!picture || picture->get_width() <= 0 || picture->get_height() <= 0) return;
  const double width = picture->get_width();
  const double height = picture->get_height();
  const double across = box.width / width;
  const double down = box.height / height;
  // A 200 by 100 picture in a 100 by 100 box gives factors 0.5 and 1: contain takes 0.5, cover 1.
  const double scale = fit == PictureFit::contain ? std::min(across, down) : std::max(across, down);
  cr->save();
  cr->translate(box.x + (box.width - width * scale) / 2, box.y + (box.height - height * scale) / 2);
  cr->scale(scale, scale);
  Gdk::Cairo::set_source_pixbuf(cr, picture, 0, 0);
  cr->paint();
  cr->restore();
}

}  // namespace tessarel
