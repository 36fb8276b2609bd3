/*
 * Moves the zoom factor by one step and clamps it, so zooming in at 4.0 stays there.
 */
#include "shared/src/widgets/files/image_zoom.h"

#include <algorithm>

namespace tessarel {

void ImageZoom::zoomIn() { factor = std::clamp(factor + kStep, kMin, kMax); }

void ImageZoom::zoomOut() { factor = std::clamp(factor - kStep, kMin, kMax); }

std::string ImageZoom::percentText() const { return std::to_string(static_cast<int>(factor * 100)) + "%"; }

}  // namespace tessarel
