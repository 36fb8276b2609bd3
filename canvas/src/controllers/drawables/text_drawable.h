#pragma once

#include <memory>
#include <string>

#include "canvas/src/controllers/drawables/object_drawable.h"
#include "shared/src/theme/text_style.h"

typedef struct _PangoLayout PangoLayout;

namespace tessarel {

// Text centred on its position, laid out left to right and centre-aligned. The layout is built once, with the
// scale as its text scale factor, and laid out again for each paint and size query with their width limits.
class TextDrawable final : public ObjectDrawable {
 public:
  struct Changes {
    std::optional<ObjectDrawableAssists> assists;
    std::optional<Point2D> position;
    std::optional<double> rotation;
    std::optional<double> scale;
    std::optional<TextStyle> style;
    std::optional<std::string> text;
    std::optional<bool> hidden;
  };

  TextDrawable(Point2D position, TextStyle style, std::string text, double rotation = 0, double scale = 1,
               ObjectDrawableAssists assists = {});

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] const TextStyle& style() const { return style_; }

  // Wraps at the canvas width times the scale.
  void drawObject(cairo_t* cr, Size2D size) const override;
  // The laid-out text's size for `maxWidth` times the scale.
  [[nodiscard]] Size2D getSize(double maxWidth = std::numeric_limits<double>::infinity()) const override;

  // A new layout is built for the copy.
  [[nodiscard]] std::shared_ptr<const TextDrawable> copyWith(const Changes& changes) const;

 protected:
  std::shared_ptr<const ObjectDrawable> copyObject(const ObjectDrawable::Changes& changes) const override;

 private:
  // The logical extents for the width limit, in pixels: x, y, width, height.
  struct Extents {
    double x, y, width, height;
  };
  [[nodiscard]] Extents layOut(double maxWidth) const;

  TextStyle style_;
  std::string text_;
  std::shared_ptr<PangoLayout> layout_;
};

}  // namespace tessarel
