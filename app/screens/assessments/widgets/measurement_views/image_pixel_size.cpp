/*
 * Takes the size from the image header alone and refuses an oversized image before returning its
 * dimensions as doubles.
 */
#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"

#include "shared/src/files/bounded_image_decoding.h"

namespace tessarel {

Size2D readImagePixelSize(const std::vector<std::uint8_t>& bytes) {
  const ImageHeaderSize size = readImageHeaderSize(bytes);
  refuseImageOverPixelBound(size);
  return Size2D{static_cast<double>(size.width), static_cast<double>(size.height)};
}

}  // namespace tessarel
