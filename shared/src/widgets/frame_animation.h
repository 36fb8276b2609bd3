#pragma once

#include <sigc++/connection.h>

#include <functional>

#include "platform/async/clock.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// An animation stepped by a widget's frame clock and timed by Clock::current(), so that tests step it in virtual
// time: after start(), every frame calls `onFrame` with the progress from 0 to 1, the last call with 1; no frame
// callback stays once it has arrived or stopped. The widget's unrealize or destroy stops it, so a widget that goes
// mid-animation leaves no frame callback behind. Main loop only; the widget must outlive the animation (make it a
// member of the widget).
class FrameAnimation {
 public:
  FrameAnimation(Gtk::Widget& widget, platform::Clock::Duration duration, std::function<void(double)> onFrame);
  ~FrameAnimation();
  FrameAnimation(const FrameAnimation&) = delete;
  FrameAnimation& operator=(const FrameAnimation&) = delete;

  // From the beginning, also while running.
  void start();
  void stop();
  [[nodiscard]] bool running() const { return tick_ != 0; }
  // 1 when never started.
  [[nodiscard]] double progress() const;

 private:
  Gtk::Widget& widget_;
  platform::Clock::Duration duration_;
  std::function<void(double)> onFrame_;
  platform::Clock::TimePoint started_{};
  bool begun_ = false;
  unsigned tick_ = 0;
  sigc::connection unrealized_;
  unsigned long destroyed_ = 0;
  bool widgetGone_ = false;
};

// The ease-out cubic curve over an animation's progress: quick at first, settling gently; 0 at 0 and 1 at 1.
[[nodiscard]] double easeOutCubic(double progress);

}  // namespace tessarel
