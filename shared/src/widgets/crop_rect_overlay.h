#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>

#include <functional>

#include "shared/src/models/crop_rect.h"

namespace tessarel {

// What a drag acts on.
enum class CropHandle { topLeft, topRight, bottomLeft, bottomRight, move, create };

// The drag rules of the crop overlay, apart from any widget: all points and rectangles normalised.
struct CropGeometry {
  static constexpr double kHitTolerancePixels = 24;
  static constexpr double kMinSize = 0.02;

  // The corner within 24 pixels (of the shorter side) of the point, tried top-left, top-right, bottom-left,
  // bottom-right; else move inside the rectangle; else create.
  [[nodiscard]] static CropHandle hit(double x, double y, const CropRect& rect, double width, double height);
  // The rectangle a drag from `start` (begun over `startRect` with `handle`) to `to` gives, within bounds.
  [[nodiscard]] static CropRect update(CropHandle handle, const CropRect& startRect, double startX, double startY,
                                       double toX, double toY);
  // Left and top within 0 .. 0.98, then right and bottom at least 0.02 beyond them and at most 1.
  [[nodiscard]] static CropRect normalized(const CropRect& rect);
};

// Shows an image fitted whole into the overlay, darkens everything outside the crop rectangle, outlines it and
// marks its corners; drags draw, move or resize the rectangle. The overlay keeps no rectangle of its own: each drag
// update reports a new one through `onChanged`, and the owner hands it back with setRect. Taps change nothing.
// The owner gives it the image's aspect ratio, so that the fractions fall on the image. Named "crop_rect_overlay".
class CropRectOverlay : public Gtk::DrawingArea {
 public:
  CropRectOverlay(Glib::RefPtr<Gdk::Pixbuf> image, CropRect rect, std::function<void(const CropRect&)> onChanged);

  // Repaints only when the rectangle differs from the painted one.
  void setRect(const CropRect& rect);
  [[nodiscard]] const CropRect& rect() const { return rect_; }

  // What the drag gesture calls: a drag starting at (x, y) pixels, then moved by an offset from there.
  void dragBegin(double x, double y);
  void dragUpdate(double offsetX, double offsetY);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
  CropRect rect_;
  std::function<void(const CropRect&)> onChanged_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  CropHandle handle_ = CropHandle::create;
  double dragStartX_ = 0, dragStartY_ = 0;  // normalised
  double pressX_ = 0, pressY_ = 0;          // pixels
  CropRect startRect_{0, 0, 0, 0};
};

}  // namespace tessarel
