/*
 * Draws a two-thumb range and turns pointer drags into proposed values. A drag never changes
 * `start_` or `end_` itself: `dragTo` reports to `onChanged_`, and the thumbs move only when the
 * owner answers with `setRange`. `xOf` and `valueAt` convert between steps and pixels for drawing
 * and for input.
 */
#include "hub/screens/project/tabs/gantt_range_slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/src/widgets/gradient_painting.h"

namespace cadix {
namespace {

// Also the inset at both ends of the track, so that a thumb at 0 or at the total fits in the
// widget.
constexpr double kGanttThumbRadius = 8;

}  // namespace

GanttRangeSlider::GanttRangeSlider(Changed onChanged) : onChanged_(std::move(onChanged)) {
  set_name("gantt_range_slider");
  set_size_request(120, 28);
  // A drawing area doesn't receive pointer events unless it asks for them.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
}

// Clamped in this order, so 0 <= start <= end <= total holds: (10, 12, 3) becomes 10 and 10. A
// total of at least 1 keeps `xOf` from dividing by zero.
void GanttRangeSlider::setRange(int total, int start, int end) {
  total_ = std::max(1, total);
  start_ = std::clamp(start, 0, total_);
  end_ = std::clamp(end, start_, total_);
  queue_draw();
}

void GanttRangeSlider::setColors(tessarel::Color active, tessarel::Color track) {
  active_ = active;
  track_ = track;
  queue_draw();
}

// At width 120 the usable track is 104, so step 5 of 10 lies at 8 + 52 = 60.
double GanttRangeSlider::xOf(double value) const {
  const double usable = std::max(1.0, get_allocated_width() - 2 * kGanttThumbRadius);
  return kGanttThumbRadius + usable * value / total_;
}

// The inverse of `xOf`, unrounded; positions beyond the track give 0 or the total.
double GanttRangeSlider::valueAt(double x) const {
  const double usable = std::max(1.0, get_allocated_width() - 2 * kGanttThumbRadius);
  return std::clamp((x - kGanttThumbRadius) / usable * total_, 0.0, static_cast<double>(total_));
}

bool GanttRangeSlider::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double middle = get_allocated_height() / 2.0;
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_width(4);
  tessarel::setColorSource(cr, track_);
  cr->move_to(xOf(0), middle);
  cr->line_to(xOf(total_), middle);
  cr->stroke();
  tessarel::setColorSource(cr, active_);
  cr->move_to(xOf(start_), middle);
  cr->line_to(xOf(end_), middle);
  cr->stroke();
  for (const int value : {start_, end_}) {
    if (dragging_ != Thumb::none && value == (dragging_ == Thumb::start ? start_ : end_)) {
      tessarel::setColorSource(cr, active_.withOpacity(0.18));
      cr->arc(xOf(value), middle, kGanttThumbRadius + 6, 0, 2 * M_PI);
      cr->fill();
    }
    tessarel::setColorSource(cr, active_);
    cr->arc(xOf(value), middle, kGanttThumbRadius, 0, 2 * M_PI);
    cr->fill();
  }
  return true;
}

bool GanttRangeSlider::on_button_press_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  // A tie goes to the start thumb unless the press is right of the end thumb. With both at x 60, a
  // press at 50 takes the start and one at 70 the end, so they can be pulled apart either way.
  dragging_ = std::abs(event->x - xOf(start_)) <= std::abs(event->x - xOf(end_)) && event->x <= xOf(end_) ? Thumb::start
                                                                                                          : Thumb::end;
  dragTo(event->x);
  return true;
}

bool GanttRangeSlider::on_motion_notify_event(GdkEventMotion* event) {
  if (dragging_ == Thumb::none) return false;
  dragTo(event->x);
  return true;
}

bool GanttRangeSlider::on_button_release_event(GdkEventButton* event) {
  if (dragging_ == Thumb::none) return false;
  // The last move has to come before the reset, since `dragTo` acts on the thumb in `dragging_`.
  dragTo(event->x);
  dragging_ = Thumb::none;
  queue_draw();
  return true;
}

void GanttRangeSlider::dragTo(double x) {
  const double value = valueAt(x);
  // The other thumb is the limit: they can meet but not cross.
  const double start = dragging_ == Thumb::start ? std::min(value, static_cast<double>(end_)) : start_;
  const double end = dragging_ == Thumb::end ? std::max(value, static_cast<double>(start_)) : end_;
  // From step 4, 4.4 rounds to 4 and is dropped, while 4.6 rounds to 5 and is reported as 4.6,
  // unrounded.
  if (std::lround(start) == start_ && std::lround(end) == end_) return;
  if (onChanged_) onChanged_(start, end);
}

}  // namespace cadix
