#include "shared/src/widgets/decorated_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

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

// A decorated rectangle on whole device pixels: user space reaches the device by a whole-pixel translation alone, the
// rectangle's edges fall on pixel edges, and the squares of whole pixels holding its four corners leave a straight
// run of side between them. Cairo fills pixel-aligned rectangles without anti-aliasing, whereas every anti-aliased
// fill walks each pixel row of its shape, so such a shape is painted as its straight-sided rest plus the corner
// squares, copied from a small image of the same corners (see cornerTile).
struct PixelSplit {
  PaintRect rect;
  // The side of each corner's square: the corner's radius as the path limits it, rounded up to whole pixels, in the
  // order top left, top right, bottom right, bottom left.
  std::array<double, 4> corner{};
  // The radii as the path limits them.
  BorderRadius radius;
};

bool whole(double value) { return value == std::floor(value); }

std::optional<PixelSplit> pixelSplit(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect,
                                     const BoxDecoration& decoration) {
  // Another operator may change pixels outside what is painted, which the split would then touch once per piece.
  if (decoration.circle || cr->get_operator() != Cairo::OPERATOR_OVER) return std::nullopt;
  if (rect.width <= 0 || rect.height <= 0 || !whole(rect.width) || !whole(rect.height)) return std::nullopt;
  double ax = 1, ay = 0, bx = 0, by = 1, ox = rect.x, oy = rect.y;
  cr->user_to_device_distance(ax, ay);
  cr->user_to_device_distance(bx, by);
  cr->user_to_device(ox, oy);
  if (ax != 1 || ay != 0 || bx != 0 || by != 1 || !whole(ox) || !whole(oy)) return std::nullopt;
  // The same limit as roundedRectanglePath.
  const double limit = std::min(rect.width, rect.height) / 2;
  const auto limited = [limit](double r) { return std::clamp(r, 0.0, limit); };
  const BorderRadius& r = decoration.radius;
  PixelSplit split{rect, {}, {limited(r.topLeft), limited(r.topRight), limited(r.bottomRight), limited(r.bottomLeft)}};
  split.corner = {std::ceil(split.radius.topLeft), std::ceil(split.radius.topRight),
                  std::ceil(split.radius.bottomRight), std::ceil(split.radius.bottomLeft)};
  const auto [tl, tr, br, bl] = split.corner;
  if (tl + tr > rect.width || bl + br > rect.width || tl + bl > rect.height || tr + br > rect.height) {
    return std::nullopt;
  }
  // Larger corners (a rounded panel) are few, and their images would hold many kept pixels.
  constexpr double kLargestSplitCorner = 48;
  if (std::max({tl, tr, br, bl}) > kLargestSplitCorner) return std::nullopt;
  return split;
}

// A border of whole pixels is split too: its straight runs cover whole pixels. A thinner one is anti-aliased along
// its length and is stroked whole.
bool bordersSplit(const PixelSplit& split, const BoxBorder& border) {
  return whole(border.width) && 2 * border.width < std::min(split.rect.width, split.rect.height);
}

void fillWhole(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BoxDecoration& decoration) {
  shapePath(cr, rect, decoration);
  setColorSource(cr, decoration.color);
  cr->fill();
}

// The border is stroked along the shape inset by half its width, so that it lies inside the shape.
void strokeWhole(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BoxDecoration& decoration) {
  const BoxBorder& border = *decoration.border;
  const double half = border.width / 2;
  BoxDecoration inner = decoration;
  inner.radius = grown(decoration.radius, -half);
  shapePath(cr, inflated(rect, -half), inner);
  setColorSource(cr, border.color);
  cr->set_line_width(border.width);
  cr->stroke();
}

// The corners of a look (fill, border when it is split, limited radii) painted whole over transparent pixels, in a
// square image just large enough that the four corner squares do not meet. A corner square of the image holds what
// the whole shape paints there, whatever the size of the rectangle, and is copied onto it in one composite. A frame
// paints a few looks many times, so the last few images are kept (on the main loop, which alone paints).
Cairo::RefPtr<Cairo::ImageSurface> cornerTile(const BoxDecoration& look, double side) {
  static std::vector<std::pair<BoxDecoration, Cairo::RefPtr<Cairo::ImageSurface>>> tiles;
  constexpr std::size_t kKept = 64;
  for (const auto& [kept, tile] : tiles) {
    if (kept == look && tile->get_width() == side) return tile;
  }
  auto tile = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, static_cast<int>(side), static_cast<int>(side));
  auto cr = Cairo::Context::create(tile);
  fillWhole(cr, {0, 0, side, side}, look);
  if (look.border) strokeWhole(cr, {0, 0, side, side}, look);
  tile->flush();
  if (tiles.size() >= kKept) tiles.erase(tiles.begin());
  tiles.emplace_back(look, tile);
  return tile;
}

void paintSplit(const Cairo::RefPtr<Cairo::Context>& cr, const PixelSplit& split, const BoxDecoration& decoration) {
  const PaintRect& rect = split.rect;
  const auto [tl, tr, br, bl] = split.corner;
  const double x = rect.x, y = rect.y, w = rect.width, h = rect.height, right = x + w, bottom = y + h;
  // The rectangle less its corner squares: a rectilinear path, which cairo fills as pixel-aligned boxes.
  cr->move_to(x + tl, y);
  cr->line_to(right - tr, y);
  cr->line_to(right - tr, y + tr);
  cr->line_to(right, y + tr);
  cr->line_to(right, bottom - br);
  cr->line_to(right - br, bottom - br);
  cr->line_to(right - br, bottom);
  cr->line_to(x + bl, bottom);
  cr->line_to(x + bl, bottom - bl);
  cr->line_to(x, bottom - bl);
  cr->line_to(x, y + tl);
  cr->line_to(x + tl, y + tl);
  cr->close_path();
  setColorSource(cr, decoration.color);
  cr->fill();

  const bool border = decoration.border && decoration.border->width > 0;
  const bool bands = border && bordersSplit(split, *decoration.border);
  if (bands) {
    // The straight runs between the corner squares, one path, so that where two meet at a square corner they are
    // painted once.
    const double width = decoration.border->width;
    cr->rectangle(x + tl, y, w - tl - tr, width);
    cr->rectangle(right - width, y + tr, width, h - tr - br);
    cr->rectangle(x + bl, bottom - width, w - bl - br, width);
    cr->rectangle(x, y + tl, width, h - tl - bl);
    setColorSource(cr, decoration.border->color);
    cr->fill();
  }

  const double side = std::max({2 * *std::max_element(split.corner.begin(), split.corner.end()),
                                bands ? 2 * decoration.border->width + 2 : 0.0, 1.0});
  BoxDecoration look{.color = decoration.color, .radius = split.radius};
  if (bands) look.border = decoration.border;
  const auto tile = cornerTile(look, side);
  const std::array<std::array<double, 4>, 4> squares = {{{x, y, 0, 0},
                                                         {right - tr, y, side - tr, 0},
                                                         {right - br, bottom - br, side - br, side - br},
                                                         {x, bottom - bl, 0, side - bl}}};
  for (std::size_t i = 0; i < squares.size(); ++i) {
    const auto [sx, sy, tx, ty] = squares[i];
    if (split.corner[i] <= 0) continue;
    cr->set_source(tile, sx - tx, sy - ty);
    cr->rectangle(sx, sy, split.corner[i], split.corner[i]);
    cr->fill();
  }
  if (border && !bands) strokeWhole(cr, rect, decoration);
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

void paintBoxDecoration(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect, const BoxDecoration& decoration,
                        DecorationRaster raster) {
  cr->save();
  for (const BoxShadow& shadow : decoration.shadows) paintShadow(cr, rect, decoration, shadow);
  const auto split = raster == DecorationRaster::pixelSplit ? pixelSplit(cr, rect, decoration) : std::nullopt;
  if (split) {
    paintSplit(cr, *split, decoration);
  } else {
    fillWhole(cr, rect, decoration);
    if (decoration.border && decoration.border->width > 0) strokeWhole(cr, rect, decoration);
  }
  cr->restore();
}

bool splitsOnPixelGrid(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& rect,
                       const BoxDecoration& decoration) {
  return pixelSplit(cr, rect, decoration).has_value();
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
  struct Walk {
    PaintRect rect;
    const BoxDecoration& decoration;
    GtkAllocation own;
    bool inside = true;
  } walk{decoratedRect(), decoration_, {}};
  auto* self = const_cast<GtkWidget*>(GTK_WIDGET(gobj()));
  gtk_widget_get_allocation(self, &walk.own);
  // Through the C walk, which neither copies the child list nor wraps each child: this runs on every frame.
  gtk_container_foreach(
      GTK_CONTAINER(self),
      [](GtkWidget* child, gpointer data) {
        auto& w = *static_cast<Walk*>(data);
        if (!w.inside || !gtk_widget_get_visible(child)) return;
        // Where the child paints, shadows and outlines included, in this box's coordinates.
        GtkAllocation clip;
        gtk_widget_get_clip(child, &clip);
        w.inside = rectInShape(Gdk::Rectangle(clip.x - w.own.x, clip.y - w.own.y, clip.width, clip.height), w.rect,
                               w.decoration);
      },
      &walk);
  return walk.inside;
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
  paintContent(cr);
  if (clip) cr->restore();
  if (wash_.alpha() > 0) {
    paintBoxDecoration(cr, rect,
                       BoxDecoration{.color = wash_, .radius = decoration_.radius, .circle = decoration_.circle});
  }
  return true;
}

void DecoratedBox::paintContent(const Cairo::RefPtr<Cairo::Context>& cr) { Gtk::Box::on_draw(cr); }

}  // namespace tessarel
