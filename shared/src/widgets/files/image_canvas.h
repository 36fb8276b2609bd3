#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>

namespace tessarel {

// The picture of an image viewer: fitted inside its area ("contain") and centred, then scaled by the zoom about the
// area's top-left corner and moved by the pan. Dragging pans; Ctrl and the wheel zoom by gesture between 0.5 and 4
// times, leaving the button factor alone. Main loop only.
class ImageCanvas : public Gtk::DrawingArea {
 public:
  ImageCanvas();
  void setImage(Glib::RefPtr<Gdk::Pixbuf> image);
  // What a button press does: the pure scale `factor`, no pan, no gesture zoom.
  void setButtonZoom(double factor);
  [[nodiscard]] double panX() const { return panX_; }
  [[nodiscard]] double panY() const { return panY_; }
  [[nodiscard]] double scale() const { return scale_; }
  // Pans by (dx, dy), as a drag does.
  void panBy(double dx, double dy);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
  double scale_ = 1;
  double panX_ = 0;
  double panY_ = 0;
  double dragX_ = 0;
  double dragY_ = 0;
};

}  // namespace tessarel
