#include "shared/src/widgets/frame_animation.h"

#include <gtkmm/widget.h>

#include <algorithm>

namespace tessarel {

FrameAnimation::FrameAnimation(Gtk::Widget& widget, platform::Clock::Duration duration,
                               std::function<void(double)> onFrame)
    : widget_(widget), duration_(duration), onFrame_(std::move(onFrame)) {}

FrameAnimation::~FrameAnimation() { stop(); }

void FrameAnimation::start() {
  started_ = platform::Clock::current().now();
  begun_ = true;
  if (tick_ != 0) return;
  tick_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    const double t = progress();
    // Cleared first: the frame callback's false return removes it.
    if (t >= 1) tick_ = 0;
    onFrame_(t);
    return t < 1;
  });
}

void FrameAnimation::stop() {
  if (tick_ != 0) widget_.remove_tick_callback(tick_);
  tick_ = 0;
}

double FrameAnimation::progress() const {
  if (!begun_) return 1;
  const auto elapsed = platform::Clock::current().now() - started_;
  return std::clamp(std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(duration_), 0.0, 1.0);
}

}  // namespace tessarel
