#pragma once

#include <cstdint>
#include <vector>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The pixel width and height of encoded image bytes, read from the image's header: the bytes are fed to the
// decoder only until it knows the size, so a large photo is never decoded for it. Throws std::runtime_error when
// the bytes are no image the platform reads. Safe on a worker thread.
[[nodiscard]] Size2D readImagePixelSize(const std::vector<std::uint8_t>& bytes);

}  // namespace tessarel
