/*
 * Paints one pixbuf from a stored scale and pan, which the button zoom and the pointer handlers
 * change before queueing a redraw. The fit to the area is worked out anew on each draw, so a
 * resize leaves the scale and pan untouched. A press only records where a drag starts.
 */
#include "shared/src/widgets/files/image_canvas.h"

#include <gdkmm/general.h>

#include <algorithm>

#include "shared/src/widgets/files/image_zoom.h"

namespace tessarel {

ImageCanvas::ImageCanvas() {
  set_name("image_file_viewer_canvas");
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON1_MOTION_MASK | Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
}

void ImageCanvas::setImage(Glib::RefPtr<Gdk::Pixbuf> image) {
  image_ = std::move(image);
  queue_draw();
}

void ImageCanvas::setButtonZoom(double factor) {
  scale_ = factor;
  panX_ = 0;
  panY_ = 0;
  queue_draw();
}

void ImageCanvas::panBy(double dx, double dy) {
  panX_ += dx;
  panY_ += dy;
  queue_draw();
}

bool ImageCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!image_) return true;
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double fit = std::min(width / image_->get_width(), height / image_->get_height());
  const double drawnWidth = image_->get_width() * fit;
  const double drawnHeight = image_->get_height() * fit;
  cr->translate(panX_, panY_);
  cr->scale(scale_, scale_);
  // Centres the fitted picture before zoom and pan apply: a 100x100 image in a 200x100 area has
  // fit 1 and a left margin of 50.
  cr->translate((width - drawnWidth) / 2, (height - drawnHeight) / 2);
  cr->scale(fit, fit);
  Gdk::Cairo::set_source_pixbuf(cr, image_, 0, 0);
  cr->paint();
  return true;
}

bool ImageCanvas::on_button_press_event(GdkEventButton* event) {
  dragX_ = event->x;
  dragY_ = event->y;
  return true;
}

bool ImageCanvas::on_motion_notify_event(GdkEventMotion* event) {
  panBy(event->x - dragX_, event->y - dragY_);
  // Moving the start along makes the next event add only its own distance.
  dragX_ = event->x;
  dragY_ = event->y;
  return true;
}

bool ImageCanvas::on_scroll_event(GdkEventScroll* event) {
  double dy = 0;
  if (event->direction == GDK_SCROLL_UP) dy = -1;
  if (event->direction == GDK_SCROLL_DOWN) dy = 1;
  if (event->direction == GDK_SCROLL_SMOOTH) dy = event->delta_y;
  if (event->state & GDK_CONTROL_MASK) {
    const double next = std::clamp(scale_ * (dy < 0 ? 1.1 : 1 / 1.1), ImageZoom::kMin, ImageZoom::kMax);
    // Zoom about the pointer.
    panX_ = event->x - (event->x - panX_) * next / scale_;
    // Both pans need the old scale, so scale_ changes last. From scale 1 and pan 0, zooming in at
    // y = 100 gives 100 - 100 * 1.1 = -10.
    panY_ = event->y - (event->y - panY_) * next / scale_;
    scale_ = next;
    queue_draw();
  } else {
    panBy(0, -dy * 40);
  }
  return true;
}

}  // namespace tessarel
