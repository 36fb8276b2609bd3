/*
 * Draws a picture with a crop rectangle over it and turns drags into proposed rectangles.
 * Rectangles are fractions from 0 to 1 of the widget's width and height; pixels occur only where
 * gestures come in and where drawing goes out. A press fixes the handle, the start point and the
 * start rectangle, and each movement computes a new rectangle from these through CropGeometry. The
 * result goes to onChanged_ and not into rect_, so the drag becomes visible only when the owner
 * answers with setRect.
 */
#include "shared/src/widgets/crop_rect_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "shared/src/widgets/fitted_picture.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {
namespace {

constexpr Color kScrim{0x8A000000};
constexpr double kHandleRadius = 7;

}  // namespace

CropHandle CropGeometry::hit(double x, double y, const CropRect& rect, double width, double height) {
  const double shorter = std::min(width, height);
  // Turns the pixel tolerance into a fraction of the shorter side. On the longer side the same
  // fraction spans more pixels: in a 400 by 200 widget it reaches twice as far across as down. A
  // widget without size gets 0, avoiding a division by zero.
  const double tolerance = shorter > 0 ? kHitTolerancePixels / shorter : 0;
  const std::array<std::pair<CropHandle, std::array<double, 2>>, 4> corners = {{
      {CropHandle::topLeft, {rect.left, rect.top}},
      {CropHandle::topRight, {rect.right, rect.top}},
      {CropHandle::bottomLeft, {rect.left, rect.bottom}},
      {CropHandle::bottomRight, {rect.right, rect.bottom}},
  }};
  // Corners go before the inside test because their zones overlap the rectangle. Where the zones
  // of a small rectangle overlap each other, the first in the list wins.
  for (const auto& [handle, corner] : corners) {
    if (std::hypot(x - corner[0], y - corner[1]) <= tolerance) return handle;
  }
  return rect.contains(x, y) ? CropHandle::move : CropHandle::create;
}

CropRect CropGeometry::update(CropHandle handle, const CropRect& start, double startX, double startY, double toX,
                              double toY) {
  CropRect candidate;
  switch (handle) {
    case CropHandle::move: {
      // Limits the shift, not the edges, so the size is kept. With left 0.2 and right 0.5, the
      // shift may run from -0.2 to 0.5; a drag from 0.3 to 0.95 asks for 0.65, gets 0.5 and ends
      // at 0.7 to 1.
      const double dx = std::clamp(toX - startX, -start.left, 1 - start.right);
      const double dy = std::clamp(toY - startY, -start.top, 1 - start.bottom);
      candidate = {start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
      break;
    }
    case CropHandle::topLeft:
      candidate = {toX, toY, start.right, start.bottom};
      break;
    case CropHandle::topRight:
      candidate = {start.left, toY, toX, start.bottom};
      break;
    case CropHandle::bottomLeft:
      candidate = {toX, start.top, start.right, toY};
      break;
    case CropHandle::bottomRight:
      candidate = {start.left, start.top, toX, toY};
      break;
    case CropHandle::create:
      // The drag may run up or left, so the edges are sorted: from (0.6, 0.7) to (0.2, 0.3) gives
      // left 0.2, top 0.3, right 0.6, bottom 0.7.
      candidate = {std::min(startX, toX), std::min(startY, toY), std::max(startX, toX), std::max(startY, toY)};
      break;
  }
  return normalized(candidate);
}

// Left and top are settled first and right and bottom follow. With right at 0.5, pulling the top
// left corner to x 0.6 gives left 0.6 and right 0.6 + kMinSize, for a kMinSize of at most 0.4.
CropRect CropGeometry::normalized(const CropRect& rect) {
  CropRect out;
  // Stopping at 1 - kMinSize leaves room for the smallest rectangle and keeps the lower bound for
  // right from passing 1, as std::clamp requires.
  out.left = std::clamp(rect.left, 0.0, 1 - kMinSize);
  out.top = std::clamp(rect.top, 0.0, 1 - kMinSize);
  out.right = std::clamp(rect.right, out.left + kMinSize, 1.0);
  out.bottom = std::clamp(rect.bottom, out.top + kMinSize, 1.0);
  return out;
}

CropRectOverlay::CropRectOverlay(Glib::RefPtr<Gdk::Pixbuf> image, CropRect rect,
                                 std::function<void(const CropRect&)> onChanged)
    : image_(std::move(image)), rect_(rect), onChanged_(std::move(onChanged)) {
  set_name("crop_rect_overlay");
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  drag_ = Gtk::GestureDrag::create(*this);
  drag_->signal_drag_begin().connect(sigc::mem_fun(*this, &CropRectOverlay::dragBegin));
  drag_->signal_drag_update().connect(sigc::mem_fun(*this, &CropRectOverlay::dragUpdate));
}

void CropRectOverlay::setRect(const CropRect& rect) {
  // Does not call onChanged_, so an owner may call this from that callback without a loop.
  if (rect == rect_) return;
  rect_ = rect;
  queue_draw();
}

void CropRectOverlay::dragBegin(double x, double y) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  // The press is kept in pixels too, because the gesture reports later positions as pixel offsets
  // from it.
  pressX_ = x;
  pressY_ = y;
  dragStartX_ = width > 0 ? std::clamp(x / width, 0.0, 1.0) : 0;
  dragStartY_ = height > 0 ? std::clamp(y / height, 0.0, 1.0) : 0;
  // Movements build on this copy, not on rect_, which the owner may change during the drag;
  // otherwise each offset would be added again.
  startRect_ = rect_;
  handle_ = CropGeometry::hit(dragStartX_, dragStartY_, rect_, width, height);
}

void CropRectOverlay::dragUpdate(double offsetX, double offsetY) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  if (width <= 0 || height <= 0) return;
  // For a width of 400, a press at 100 and an offset of 60 give 160 / 400 = 0.4. A pointer outside
  // the widget counts as on its edge.
  const double x = std::clamp((pressX_ + offsetX) / width, 0.0, 1.0);
  const double y = std::clamp((pressY_ + offsetY) / height, 0.0, 1.0);
  const CropRect next = CropGeometry::update(handle_, startRect_, dragStartX_, dragStartY_, x, y);
  if (onChanged_) onChanged_(next);
}

bool CropRectOverlay::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  paintFittedPicture(cr, image_, {0, 0, width, height}, PictureFit::contain);
  const double left = rect_.left * width, top = rect_.top * height;
  const double right = rect_.right * width, bottom = rect_.bottom * height;

  cr->save();
  // The inner rectangle lies within both outlines, an even count, and stays unpainted. Under the
  // default winding rule the scrim would cover it as well.
  cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
  cr->rectangle(0, 0, width, height);
  cr->rectangle(left, top, right - left, bottom - top);
  setColorSource(cr, kScrim);
  cr->fill();
  cr->restore();

  cr->rectangle(left, top, right - left, bottom - top);
  setColorSource(cr, kWhite);
  cr->set_line_width(2);
  cr->stroke();

  for (const auto& [x, y] :
       std::array<std::pair<double, double>, 4>{{{left, top}, {right, top}, {left, bottom}, {right, bottom}}}) {
    cr->arc(x, y, kHandleRadius, 0, 2 * M_PI);
    setColorSource(cr, kWhite);
    // Keeps the circle as the current path, so the stroke below can outline it.
    cr->fill_preserve();
    double hairline = 1, unused = 0;
    // Converts one device pixel to user units, so the outline stays one pixel thin on a scaled
    // display: at scale 2 the width becomes 0.5.
    cr->device_to_user_distance(hairline, unused);
    cr->set_line_width(hairline);
    setColorSource(cr, kScrim);
    cr->stroke();
  }
  return true;
}

}  // namespace tessarel
