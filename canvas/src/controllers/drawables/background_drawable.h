#pragma once

#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// What the painter draws beneath every drawable, outside their shared layer. The measuring screens put their
// image under the canvas instead, so no kind of background exists yet and the controller's stays empty.
class BackgroundDrawable : public Drawable {
 protected:
  BackgroundDrawable() = default;
};

}  // namespace tessarel
