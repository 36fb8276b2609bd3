/*
 * Draws a split view's divider as a rounded bar that glides between states. setState records where
 * the bar is now and where it should go, then starts the animation, whose ticks only queue a
 * redraw. on_draw works out the current thickness and colour from the animation's progress, so no
 * intermediate value is stored between frames.
 */
#include "app/widgets/layouts/resizable_divider.h"

#include <algorithm>
#include <cmath>

#include "shared/src/theme/color_scheme.h"

namespace tessarel {
namespace {

double channel(int from, int to, double t) { return from + (to - from) * t; }

Color mix(Color from, Color to, double t) {
  return Color::fromArgb(static_cast<int>(std::lround(channel(from.alpha(), to.alpha(), t))),
                         static_cast<int>(std::lround(channel(from.red(), to.red(), t))),
                         static_cast<int>(std::lround(channel(from.green(), to.green(), t))),
                         static_cast<int>(std::lround(channel(from.blue(), to.blue(), t))));
}

}  // namespace

ResizableDivider::ResizableDivider(Gtk::Orientation axis, const ColorScheme& scheme, bool dragged, bool highlighted)
    : axis_(axis),
      primary_(scheme.primary),
      divider_(scheme.outlineVariant),
      animation_(*this, kAnimation, [this](double) { queue_draw(); }) {
  set_name("resizable_divider");
  // Start and target are equal, so the first state is drawn whatever the animation's progress is.
  fromThickness_ = toThickness_ = thicknessFor(dragged, highlighted);
  fromColor_ = toColor_ = colorFor(dragged, highlighted);
  if (axis_ == Gtk::ORIENTATION_VERTICAL) {
    // The widget asks for 8 across although the bar is at most 4 thick, which leaves room on both
    // sides.
    set_size_request(8, -1);
  } else {
    set_size_request(-1, 8);
  }
}

void ResizableDivider::setState(bool dragged, bool highlighted) {
  const double thickness = thicknessFor(dragged, highlighted);
  const Color color = colorFor(dragged, highlighted);
  // A repeated state returns here, so it does not restart an animation already heading there.
  if (thickness == toThickness_ && color == toColor_) return;
  // Progress must be read before start(), and the start values updated before the targets are
  // overwritten. A bar halfway from 1 to 4 is 2.5 thick; if it is sent back to 1 then, it begins
  // at 2.5 and does not jump.
  const double t = animation_.progress();
  fromThickness_ = fromThickness_ + (toThickness_ - fromThickness_) * t;
  fromColor_ = mix(fromColor_, toColor_, t);
  toThickness_ = thickness;
  toColor_ = color;
  animation_.start();
  queue_draw();
}

double ResizableDivider::thicknessFor(bool dragged, bool highlighted) const { return dragged || highlighted ? 4 : 1; }

Color ResizableDivider::colorFor(bool dragged, bool highlighted) const {
  if (dragged) return primary_;
  if (highlighted) return Color::fromArgb(primary_.alpha() / 2, primary_.red(), primary_.green(), primary_.blue());
  return divider_;
}

bool ResizableDivider::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double t = animation_.progress();
  const double thickness = fromThickness_ + (toThickness_ - fromThickness_) * t;
  const Color color = mix(fromColor_, toColor_, t);
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const bool vertical = axis_ == Gtk::ORIENTATION_VERTICAL;
  const double x = vertical ? (width - thickness) / 2 : 0;
  const double y = vertical ? 0 : (height - thickness) / 2;
  const double w = vertical ? thickness : width;
  const double h = vertical ? height : thickness;
  // The radius cannot exceed half of either side, or the corner arcs would overlap: a bar 4 thick
  // gets 2, one 1 thick gets 0.5.
  const double r = std::min({4.0, w / 2, h / 2});
  // Cairo joins the four arcs with straight lines, clockwise from the top right. The new sub-path
  // keeps it from drawing a line from an earlier point.
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + h - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.alpha() / 255.0);
  cr->fill();
  return true;
}

ResizableDivider* buildResizableDivider(Gtk::Orientation axis, bool dragged, bool highlighted,
                                        const ColorScheme& scheme) {
  return Gtk::make_managed<ResizableDivider>(axis, scheme, dragged, highlighted);
}

}  // namespace tessarel
