#include "shared/src/widgets/decorated_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessarel {
namespace {

PaintRect inflated(const PaintRect& rect, double by) {
  return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

BorderRadius grown(const BorderRadius& radius, double by) {
  const auto grow = [by](double r) { return std::max(0.0, r + by); };
  return {grow(radius.topLeft), grow(radius.topRight), grow(radius.bottomRight), grow(radius.bottomLeft)};
}

void shapePath(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BoxDecoration& decoration) {
  if (decoration.circle) {
    const double r = std::min(rect.width, rect.height) / 2;
    cr->begin_new_sub_path();
    cr->arc(rect.x + rect.width / 2, rect.y + rect.height / 2, r, 0, 2 * M_PI);
    cr->close_path();
  } else {
    roundedRectanglePath(cr, rect, decoration.radius);
  }
}

// A blurred shadow approximated by stacked, ever smaller translucent shapes.
void paintShadow(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BoxDecoration& decoration,
                 const BoxShadow& shadow) {
  const PaintRect base =
      inflated({rect.x + shadow.offsetX, rect.y + shadow.offsetY, rect.width, rect.height}, shadow.spreadRadius);
  const int steps = std::max(1, static_cast<int>(std::ceil(shadow.blurRadius)));
  const double stepAlpha = shadow.color.opacity() / steps;
  for (int i = 0; i < steps; ++i) {
    const double reach = shadow.blurRadius <= 0 ? 0 : shadow.blurRadius * (steps - i) / steps / 2;
    BoxDecoration layer = decoration;
    layer.radius = grown(decoration.radius, reach);
    shapePath(cr, inflated(base, reach), layer);
    cr->set_source_rgba(shadow.color.red() / 255.0, shadow.color.green() / 255.0, shadow.color.blue() / 255.0,
                        stepAlpha);
    cr->fill();
  }
}

}  // namespace

void paintBoxDecoration(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect,
                        const BoxDecoration& decoration) {
  cr->save();
  for (const BoxShadow& shadow : decoration.shadows) paintShadow(cr, rect, decoration, shadow);
  shapePath(cr, rect, decoration);
  setColorSource(cr, decoration.color);
  cr->fill();
  if (decoration.border && decoration.border->width > 0) {
    const double half = decoration.border->width / 2;
    BoxDecoration inner = decoration;
    inner.radius = grown(decoration.radius, -half);
    shapePath(cr, inflated(rect, -half), inner);
    setColorSource(cr, decoration.border->color);
    cr->set_line_width(decoration.border->width);
    cr->stroke();
  }
  cr->restore();
}

int shadowExtent(const BoxDecoration& decoration) {
  double extent = 0;
  for (const BoxShadow& shadow : decoration.shadows) {
    const double reach =
        shadow.blurRadius + shadow.spreadRadius + std::max(std::abs(shadow.offsetX), std::abs(shadow.offsetY));
    extent = std::max(extent, reach);
  }
  return static_cast<int>(std::ceil(extent));
}

DecoratedBox::DecoratedBox(BoxDecoration decoration) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_app_paintable(true);
  setDecoration(std::move(decoration));
}

void DecoratedBox::setDecoration(BoxDecoration decoration) {
  decoration_ = std::move(decoration);
  set_border_width(static_cast<guint>(shadowExtent(decoration_)));
  queue_draw();
}

void DecoratedBox::setWash(Color wash) {
  if (wash == wash_) return;
  wash_ = wash;
  queue_draw();
}

PaintRect DecoratedBox::decoratedRect() const {
  const double inset = get_border_width();
  return {inset, inset, std::max(0.0, get_allocated_width() - 2 * inset),
          std::max(0.0, get_allocated_height() - 2 * inset)};
}

bool DecoratedBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const PaintRect rect = decoratedRect();
  paintBoxDecoration(cr, rect, decoration_);
  cr->save();
  shapePath(cr, rect, decoration_);
  cr->clip();
  Gtk::Box::on_draw(cr);
  if (wash_.alpha() > 0) {
    setColorSource(cr, wash_);
    cr->paint();
  }
  cr->restore();
  return true;
}

}  // namespace tessarel
