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

bool pointInShape(double px, double py, const PaintRect& rect, const BoxDecoration& decoration) {
  if (px < rect.x || py < rect.y || px > rect.x + rect.width || py > rect.y + rect.height) return false;
  if (decoration.circle) {
    const double r = std::min(rect.width, rect.height) / 2;
    return std::hypot(px - (rect.x + rect.width / 2), py - (rect.y + rect.height / 2)) <= r;
  }
  // The same clamping as roundedRectanglePath, so the test matches the path the clip would use.
  const double limit = std::min(rect.width, rect.height) / 2;
  const auto inCorner = [&](double radius, double cx, double cy, bool left, bool top) {
    const double r = std::clamp(radius, 0.0, limit);
    const double ox = left ? rect.x + r : rect.x + rect.width - r;
    const double oy = top ? rect.y + r : rect.y + rect.height - r;
    const bool beyondX = left ? cx < ox : cx > ox;
    const bool beyondY = top ? cy < oy : cy > oy;
    return !(beyondX && beyondY) || std::hypot(cx - ox, cy - oy) <= r;
  };
  return inCorner(decoration.radius.topLeft, px, py, true, true) &&
         inCorner(decoration.radius.topRight, px, py, false, true) &&
         inCorner(decoration.radius.bottomRight, px, py, false, false) &&
         inCorner(decoration.radius.bottomLeft, px, py, true, false);
}

// The shape is convex, so a rectangle lies inside it when its four corners do.
bool rectInShape(const Gdk::Rectangle& inner, const PaintRect& rect, const BoxDecoration& decoration) {
  const double left = inner.get_x(), top = inner.get_y();
  const double right = left + inner.get_width(), bottom = top + inner.get_height();
  return pointInShape(left, top, rect, decoration) && pointInShape(right, top, rect, decoration) &&
         pointInShape(right, bottom, rect, decoration) && pointInShape(left, bottom, rect, decoration);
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

bool DecoratedBox::childrenInsideShape() const {
  const PaintRect rect = decoratedRect();
  const Gtk::Allocation own = get_allocation();
  for (const Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    // Where the child paints, shadows and outlines included, in this box's coordinates.
    Gtk::Allocation area = child->get_clip();
    area.set_x(area.get_x() - own.get_x());
    area.set_y(area.get_y() - own.get_y());
    if (!rectInShape(area, rect, decoration_)) return false;
  }
  return true;
}

bool DecoratedBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const PaintRect rect = decoratedRect();
  paintBoxDecoration(cr, rect, decoration_);
  // An anti-aliased clip makes cairo mask everything the children paint, a large share of a frame of cards, so
  // clip only when some child reaches past the rounded shape.
  const bool clip = !childrenInsideShape();
  if (clip) {
    cr->save();
    shapePath(cr, rect, decoration_);
    cr->clip();
  }
  Gtk::Box::on_draw(cr);
  if (clip) cr->restore();
  if (wash_.alpha() > 0) {
    cr->save();
    shapePath(cr, rect, decoration_);
    setColorSource(cr, wash_);
    cr->fill();
    cr->restore();
  }
  return true;
}

}  // namespace tessarel
