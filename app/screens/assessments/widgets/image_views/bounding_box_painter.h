#pragma once

#include <cairomm/context.h>

#include "app/services/images/bounding_box_overlay_state.h"

namespace tessarel {

// Paints the boxes of the layer's items in list order over a `width` × `height` layer: each usable box gets its
// letter label (the name's first character, "D" without one) on its colour; the selected item's boxes also get an
// outline (3 wide when hovered or selected, else 2), a wash when hovered or selected, the full name above the box
// and, at the selected position, the eight handles. Text is Pango, so nothing is scaled or decoded here.
void paintBoundingBoxes(const Cairo::RefPtr<Cairo::Context>& cr, const BoundingBoxOverlayState& state, double width,
                        double height);

// The rectangle being drawn: blue at alpha 25, outlined in the same blue, 2 wide.
void paintCreatingBox(const Cairo::RefPtr<Cairo::Context>& cr, BoxPoint start, BoxPoint current);

}  // namespace tessarel
