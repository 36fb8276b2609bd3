#pragma once

#include <gtkmm/drawingarea.h>

#include <functional>

#include "shared/src/theme/color.h"

namespace cadix {

// A drawn slider with two thumbs over whole steps 0 … total (GTK 3 has none): a press takes the nearer thumb, a drag
// moves it and each step it crosses calls `onChanged` with both values. Named "gantt_range_slider". Main loop only.
class GanttRangeSlider : public Gtk::DrawingArea {
 public:
  using Changed = std::function<void(double start, double end)>;

  explicit GanttRangeSlider(Changed onChanged);

  void setRange(int total, int start, int end);
  void setColors(tessarel::Color active, tessarel::Color track);
  [[nodiscard]] int start() const { return start_; }
  [[nodiscard]] int end() const { return end_; }
  // The x of a value's thumb centre in the widget.
  [[nodiscard]] double xOf(double value) const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  [[nodiscard]] double valueAt(double x) const;
  void dragTo(double x);

  Changed onChanged_;
  int total_ = 1;
  int start_ = 0;
  int end_ = 1;
  enum class Thumb { none, start, end } dragging_ = Thumb::none;
  tessarel::Color active_{0xFF3B82F6};
  tessarel::Color track_{0x40000000};
};

}  // namespace cadix
