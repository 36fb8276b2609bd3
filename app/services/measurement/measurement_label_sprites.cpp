/*
 * Paints measurement labels from a cache of prerendered images. A lookup key is built from the
 * text, look and device scale; on a miss the label is rendered, trimmed to its inked pixels and
 * stored, and in both cases the image is then copied to the canvas. A map finds the images while a
 * list orders their keys by last use, and the two have to change together because each entry holds
 * an iterator into the list.
 */
#include "app/services/measurement/measurement_label_sprites.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessarel {

namespace {

// Room around the laid-out box for glyphs that reach past it.
constexpr double kBleed = 4;

}  // namespace

MeasurementLabelSprites::Store& MeasurementLabelSprites::store() {
  static Store store;
  return store;
}

std::size_t MeasurementLabelSprites::size() { return store().sprites.size(); }

void MeasurementLabelSprites::clear() {
  store().sprites.clear();
  store().uses.clear();
}

// The size and weight given to measure must match those that MeasurementLabelRenderer::drawLabel
// uses, or the image would not fit the text.
MeasurementLabelSprites::Sprite MeasurementLabelSprites::render(const std::string& text,
                                                                const MeasurementLabelOptions& options, double scale) {
  const MeasurementLabelRenderer::Metrics metrics = MeasurementLabelRenderer::measure(
      text, options.isArea ? MeasurementLabelRenderer::kAreaFontSize : MeasurementLabelRenderer::kDistanceFontSize, 800,
      options.maxWidth);
  double width = metrics.boxWidth + 2 * kBleed;
  double height = metrics.boxHeight + 2 * kBleed;
  // The metrics describe the unturned text, so a quarter turn swaps the sides of the image.
  if (options.rotated) std::swap(width, height);
  Sprite sprite;
  // Even sizes keep the centre on a whole pixel.
  sprite.width = 2 * static_cast<int>(std::ceil(width * scale / 2));
  // With a height of 26 at scale 1.25, 32.5 pixels are needed; half of that rounds up to 17 and
  // the image becomes 34 high.
  sprite.height = 2 * static_cast<int>(std::ceil(height * scale / 2));
  sprite.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height),
                       cairo_surface_destroy);
  cairo_t* cr = cairo_create(sprite.surface.get());
  cairo_scale(cr, scale, scale);
  MeasurementLabelRenderer::drawLabel(cr, text, {sprite.width / scale / 2, sprite.height / scale / 2}, options);
  cairo_destroy(cr);
  // Pending drawing must reach the image memory before trimToInk reads it directly.
  cairo_surface_flush(sprite.surface.get());
  trimToInk(sprite);
  sprite.pattern.reset(cairo_pattern_create_for_surface(sprite.surface.get()), cairo_pattern_destroy);
  return sprite;
}

// Finds the smallest box around the pixels whose alpha, the top byte of an ARGB32 pixel, is not
// zero. right and bottom lie one past the last inked pixel. If nothing is inked, right stays 0 and
// the box is empty, so the blit fills nothing.
void MeasurementLabelSprites::trimToInk(Sprite& sprite) {
  const unsigned char* data = cairo_image_surface_get_data(sprite.surface.get());
  const int stride = cairo_image_surface_get_stride(sprite.surface.get());
  int left = sprite.width;
  int top = sprite.height;
  int right = 0;
  int bottom = 0;
  for (int y = 0; y < sprite.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < sprite.width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  sprite.ink = right > left ? PixelBox{left, top, right - left, bottom - top} : PixelBox{};
}

void MeasurementLabelSprites::drawLabel(cairo_t* canvas, const std::string& text, Point2D centre,
                                        const MeasurementLabelOptions& options) {
  double dx = 1;
  double dy = 0;
  cairo_user_to_device_distance(canvas, &dx, &dy);
  double deviceX = 1;
  double deviceY = 1;
  cairo_surface_get_device_scale(cairo_get_target(canvas), &deviceX, &deviceY);
  // Device pixels per user unit, from the canvas transform and the surface's own device scale. The
  // lower bound keeps render from dividing by zero.
  const double scale = std::max(std::hypot(dx, dy) * deviceX, 0.01);
  const Color color = options.isArea ? options.areaColor.value_or(MeasurementLabelRenderer::kAreaFallbackColor)
                                     : options.distanceColor.value_or(MeasurementLabelRenderer::kDistanceFallbackColor);
  const double room = options.maxWidth && *options.maxWidth > 0 ? *options.maxWidth : 0;
  // Colour and room are resolved first, so an unset colour shares an entry with the same colour
  // given explicitly, and no limit shares one with a limit of 0 or less. Scales that round to the
  // same hundredth share an image too.
  Key key{text, color.argb, options.isArea, room, options.rotated, static_cast<int>(std::lround(scale * 100))};
  Store& held = store();
  auto found = held.sprites.find(key);
  if (found == held.sprites.end()) {
    Sprite sprite = render(text, options, scale);
    held.uses.push_front(key);
    sprite.use = held.uses.begin();
    found = held.sprites.emplace(std::move(key), std::move(sprite)).first;
    // The new key is at the front of the list, so the entry dropped from the back is another one
    // and found stays valid.
    if (held.sprites.size() > kCapacity) {
      held.sprites.erase(held.uses.back());
      held.uses.pop_back();
    }
  } else {
    // Splicing moves the node without invalidating the iterator stored in the sprite.
    held.uses.splice(held.uses.begin(), held.uses, found->second.use);
  }
  const Sprite& sprite = found->second;
  // The top left on a whole device pixel, drawn one image pixel to one device pixel.
  double x = centre.x;
  double y = centre.y;
  cairo_user_to_device(canvas, &x, &y);
  // At device scale 2, a centre at 50.3 is pixel 100.6, rounded to 101; an image 136 wide then
  // starts at pixel 33.
  x = std::round(x * deviceX) / deviceX - sprite.width / deviceX / 2;
  y = std::round(y * deviceY) / deviceY - sprite.height / deviceY / 2;
  // In device pixels from here; the sprite's pattern is made once, and only moved for each blit.
  const double left = x * deviceX;
  const double top = y * deviceY;
  cairo_matrix_t at;
  // A pattern matrix maps from the canvas to the image, hence the negative offsets.
  cairo_matrix_init_translate(&at, -left, -top);
  cairo_pattern_set_matrix(sprite.pattern.get(), &at);
  cairo_save(canvas);
  // Must come before cairo_set_source, which ties the pattern to the transform in force at that
  // moment.
  cairo_identity_matrix(canvas);
  if (deviceX != 1 || deviceY != 1) cairo_scale(canvas, 1 / deviceX, 1 / deviceY);
  cairo_set_source(canvas, sprite.pattern.get());
  // Only the inked pixels: the bleed around a label is mostly clear, and compositing it is most of a blit's work.
  cairo_rectangle(canvas, left + sprite.ink.x, top + sprite.ink.y, sprite.ink.width, sprite.ink.height);
  cairo_fill(canvas);
  cairo_restore(canvas);
}

}  // namespace tessarel
