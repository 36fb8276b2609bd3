#pragma once

#include <cairomm/context.h>
#include <gdkmm/pixbuf.h>

#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {

// How a picture takes its box: whole inside it (the rest of the box left as it was), or filling it with what
// overflows cut off.
enum class PictureFit { contain, cover };

// Paints `picture` centred in `box`, scaled by one factor to `fit`. Paints nothing for a null or empty picture. The
// context's transformation is left as it was; a clip the caller set stays in force.
void paintFittedPicture(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Gdk::Pixbuf>& picture,
                        const PaintRect& box, PictureFit fit);

}  // namespace tessarel
