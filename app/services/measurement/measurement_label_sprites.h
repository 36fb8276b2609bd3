#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/services/measurement/measurement_label_renderer.h"

namespace tessarel {

// Measurement labels drawn once and then copied: a page of hundreds of measurements repaints on every pan and zoom,
// and shaping each label's text again each time costs far more than the strokes. A label is rendered through
// MeasurementLabelRenderer::drawLabel into an image at the canvas's device scale and placed on whole device pixels,
// so it looks as drawn directly. Holds the kCapacity labels used last. Main loop only, as Pango is.
class MeasurementLabelSprites {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // Draws as MeasurementLabelRenderer::drawLabel does, on a canvas without rotation or skew.
  static void drawLabel(cairo_t* canvas, const std::string& text, Point2D centre,
                        const MeasurementLabelOptions& options = {});
  [[nodiscard]] static std::size_t size();
  static void clear();

 private:
  // Text, colour, area or distance, room (0 for none), rotation, device scale in hundredths.
  using Key = std::tuple<std::string, std::uint32_t, bool, double, bool, int>;
  struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  struct Sprite {
    std::shared_ptr<cairo_surface_t> surface;
    std::shared_ptr<cairo_pattern_t> pattern;
    // Device pixels.
    int width = 0;
    int height = 0;
    // The pixels that are not clear; all a blit draws.
    PixelBox ink;
    std::list<Key>::iterator use;
  };
  struct Store {
    std::map<Key, Sprite> sprites;
    std::list<Key> uses;  // most recent first
  };
  [[nodiscard]] static Store& store();
  [[nodiscard]] static Sprite render(const std::string& text, const MeasurementLabelOptions& options, double scale);
  static void trimToInk(Sprite& sprite);
};

}  // namespace tessarel
