#pragma once

#include <gtkmm/box.h>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {

// How a decoration's fill and border reach the rasteriser. `pixelSplit` paints a decoration that lies on whole device
// pixels as pixel-aligned rectangles plus its rounded corners copied from a small cached image of the same look, and
// rasterises the whole shape otherwise; `wholeShape` always rasterises the whole shape, the reference the split is
// checked against.
enum class DecorationRaster { pixelSplit, wholeShape };

// Paints `decoration` (shadows, fill, border) over `rect`.
void paintBoxDecoration(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BoxDecoration& decoration,
                        DecorationRaster raster = DecorationRaster::pixelSplit);

// Whether `pixelSplit` splits the fill of `decoration` over `rect` on `cr`'s pixel grid (a border of whole pixels
// is then split as well).
[[nodiscard]] bool splitsOnPixelGrid(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect,
                                     const BoxDecoration& decoration);

// How far the decoration's shadows reach beyond its box, rounded up to whole pixels.
[[nodiscard]] int shadowExtent(const BoxDecoration& decoration);

// A box drawn with a decoration, its children clipped (anti-aliased) to the decoration's shape when they reach past it.
// It keeps a border as wide as the shadows reach, so they are drawn inside its allocation.
class DecoratedBox : public Gtk::Box {
 public:
  explicit DecoratedBox(BoxDecoration decoration);

  void setDecoration(BoxDecoration decoration);
  [[nodiscard]] const BoxDecoration& decoration() const { return decoration_; }
  // The decorated rectangle inside the allocation.
  [[nodiscard]] PaintRect decoratedRect() const;

  // A translucent wash over the decorated shape, e.g. while pressed; transparent for none.
  void setWash(Color wash);
  [[nodiscard]] Color wash() const { return wash_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  // What the box shows over its decoration and under its wash: its children, unless a box paints its own.
  virtual void paintContent(const Cairo::RefPtr<Cairo::Context>& cr);

 private:
  [[nodiscard]] bool childrenInsideShape() const;

  BoxDecoration decoration_;
  Color wash_ = kTransparent;
};

}  // namespace tessarel
