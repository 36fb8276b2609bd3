#include "shared/src/widgets/frame_animation.h"

#include <gtkmm/widget.h>

#include <algorithm>
#include <cmath>

namespace tessarel {

FrameAnimation::FrameAnimation(Gtk::Widget& widget, platform::Clock::Duration duration,
                               std::function<void(double)> onFrame)
    : widget_(widget), duration_(duration), onFrame_(std::move(onFrame)) {
  // By the time a destroyed widget's C++ side goes, its GTK object is gone, and removing the callback then is a GTK
  // critical: stop while the widget is still there.
  unrealized_ = widget_.signal_unrealize().connect([this] { stop(); });
  destroyed_ = g_signal_connect_swapped(widget_.gobj(), "destroy", G_CALLBACK(+[](FrameAnimation* self) {
                                          self->stop();
                                          self->widgetGone_ = true;
                                        }),
                                        this);
}

FrameAnimation::~FrameAnimation() {
  stop();
  unrealized_.disconnect();
  // A destroyed widget's C++ side may be gone already; GTK dropped the handler with it.
  if (!widgetGone_) g_signal_handler_disconnect(widget_.gobj(), destroyed_);
}

void FrameAnimation::start() {
  started_ = platform::Clock::current().now();
  begun_ = true;
  if (tick_ != 0 || widgetGone_) return;
  tick_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    const double t = progress();
    // Cleared first: the frame callback's false return removes it.
    if (t >= 1) tick_ = 0;
    onFrame_(t);
    return t < 1;
  });
}

void FrameAnimation::stop() {
  if (tick_ != 0 && !widgetGone_) widget_.remove_tick_callback(tick_);
  tick_ = 0;
}

double FrameAnimation::progress() const {
  if (!begun_) return 1;
  const auto elapsed = platform::Clock::current().now() - started_;
  return std::clamp(std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(duration_), 0.0, 1.0);
}

double easeOutCubic(double progress) { return 1 - std::pow(1 - progress, 3); }

}  // namespace tessarel
