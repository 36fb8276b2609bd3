#include "app/services/measurement/measurement_label_sprites.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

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

MeasurementLabelSprites::Sprite MeasurementLabelSprites::render(const std::string& text,
                                                                const MeasurementLabelOptions& options, double scale) {
  const MeasurementLabelRenderer::Metrics metrics = MeasurementLabelRenderer::measure(
      text, options.isArea ? MeasurementLabelRenderer::kAreaFontSize : MeasurementLabelRenderer::kDistanceFontSize, 800,
      options.maxWidth);
  double width = metrics.boxWidth + 2 * kBleed;
  double height = metrics.boxHeight + 2 * kBleed;
  if (options.rotated) std::swap(width, height);
  Sprite sprite;
  // Even sizes keep the centre on a whole pixel.
  sprite.width = 2 * static_cast<int>(std::ceil(width * scale / 2));
  sprite.height = 2 * static_cast<int>(std::ceil(height * scale / 2));
  sprite.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height),
                       cairo_surface_destroy);
  cairo_t* cr = cairo_create(sprite.surface.get());
  cairo_scale(cr, scale, scale);
  MeasurementLabelRenderer::drawLabel(cr, text, {sprite.width / scale / 2, sprite.height / scale / 2}, options);
  cairo_destroy(cr);
  cairo_surface_flush(sprite.surface.get());
  return sprite;
}

void MeasurementLabelSprites::drawLabel(cairo_t* canvas, const std::string& text, Point2D centre,
                                        const MeasurementLabelOptions& options) {
  double dx = 1;
  double dy = 0;
  cairo_user_to_device_distance(canvas, &dx, &dy);
  double deviceX = 1;
  double deviceY = 1;
  cairo_surface_get_device_scale(cairo_get_target(canvas), &deviceX, &deviceY);
  const double scale = std::max(std::hypot(dx, dy) * deviceX, 0.01);
  const Color color = options.isArea ? options.areaColor.value_or(MeasurementLabelRenderer::kAreaFallbackColor)
                                     : options.distanceColor.value_or(MeasurementLabelRenderer::kDistanceFallbackColor);
  const double room = options.maxWidth && *options.maxWidth > 0 ? *options.maxWidth : 0;
  Key key{text, color.argb, options.isArea, room, options.rotated, static_cast<int>(std::lround(scale * 100))};
  Store& held = store();
  auto found = held.sprites.find(key);
  if (found == held.sprites.end()) {
    Sprite sprite = render(text, options, scale);
    held.uses.push_front(key);
    sprite.use = held.uses.begin();
    found = held.sprites.emplace(std::move(key), std::move(sprite)).first;
    if (held.sprites.size() > kCapacity) {
      held.sprites.erase(held.uses.back());
      held.uses.pop_back();
    }
  } else {
    held.uses.splice(held.uses.begin(), held.uses, found->second.use);
  }
  const Sprite& sprite = found->second;
  // The top left on a whole device pixel, drawn one image pixel to one device pixel.
  double x = centre.x;
  double y = centre.y;
  cairo_user_to_device(canvas, &x, &y);
  x = std::round(x * deviceX) / deviceX - sprite.width / deviceX / 2;
  y = std::round(y * deviceY) / deviceY - sprite.height / deviceY / 2;
  cairo_save(canvas);
  cairo_identity_matrix(canvas);
  cairo_translate(canvas, x, y);
  cairo_scale(canvas, 1 / deviceX, 1 / deviceY);
  cairo_set_source_surface(canvas, sprite.surface.get(), 0, 0);
  cairo_paint(canvas);
  cairo_restore(canvas);
}

}  // namespace tessarel
