#pragma once

#include <cstdint>
#include <span>

typedef struct _GdkPixbuf GdkPixbuf;

namespace tessarel {

// Images above this many pixels are refused before their pixels are decoded, so that an upload that declares a huge
// canvas (a GIF header of a few bytes, an SVG of any name) cannot take gigabytes of memory.
inline constexpr double kMaxDecodedImagePixels = 100e6;

struct ImageHeaderSize {
  int width = 0;
  int height = 0;
};

// The width and height that encoded image bytes declare (PNG, JPEG, GIF, WebP, SVG, as the platform reads them,
// whatever the file is named): the bytes go to the decoder only until it knows the size, and it is stopped there
// before it allocates anything for the pixels. Throws std::runtime_error for bytes that are no image with a size.
// Pure; any thread.
[[nodiscard]] ImageHeaderSize readImageHeaderSize(std::span<const std::uint8_t> bytes);

// Throws FileBoundError "The image is too large: <width> x <height> pixels" past kMaxDecodedImagePixels.
void refuseImageOverPixelBound(ImageHeaderSize size);

// The decoded image, owned by the caller (g_object_unref); throws std::runtime_error for bytes that are no image,
// FileBoundError for one past kMaxDecodedImagePixels, refused as soon as its header is read. Pure; any thread.
[[nodiscard]] GdkPixbuf* decodeBoundedImage(std::span<const std::uint8_t> bytes);

}  // namespace tessarel
