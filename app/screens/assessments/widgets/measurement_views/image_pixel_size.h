#pragma once

#include <cstdint>
#include <vector>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The pixel width and height of encoded image bytes, read from the image's header (readImageHeaderSize), so a large
// photo is never decoded for it. Throws std::runtime_error when the bytes are no image the platform reads,
// FileBoundError for one past kMaxDecodedImagePixels, which the view could not draw. Safe on a worker thread.
[[nodiscard]] Size2D readImagePixelSize(const std::vector<std::uint8_t>& bytes);

}  // namespace tessarel
