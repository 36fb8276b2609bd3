#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The task timer's controls and display over the module's one timer (timerProvider). Main loop only.
namespace cadix {

struct TimerState;

// This issue's timer runs.
[[nodiscard]] bool timerRunsFor(const TimerState& state, const std::optional<std::string>& issueId);
// Running: elapsed plus the base rounded to whole seconds; else the issue's timeSpent rounded (0 for none).
[[nodiscard]] std::int64_t timerShownSeconds(const TimerState& state, const tessarel::LineItem& issue);

// The start/stop toggle ("timer_toggle_" + id) and, in the full form, the reset ("timer_reset_" + id). While a call
// runs the toggle ignores further presses, so a double press cannot start two runs. A failure shows "Timer error: "
// and the error while the controls are shown.
class TimerControls : public Gtk::Box {
 public:
  TimerControls(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                bool compact);

  [[nodiscard]] bool running() const { return running_; }
  [[nodiscard]] bool busy() const { return busy_; }

 private:
  void show(bool running);
  void toggle();
  void reset();
  [[nodiscard]] static tessarel::platform::Future<void> pressing(tessarel::platform::Future<void> work,
                                                                 tessarel::platform::CancellationToken token,
                                                                 TimerControls* self, bool toggle);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> issue_;
  bool compact_;
  bool running_ = false;
  bool busy_ = false;
  Gtk::Button toggle_;
  Gtk::Label toggleIcon_;
  std::unique_ptr<Gtk::Button> reset_;
  Gtk::Label resetIcon_;
  tessarel::platform::CancellationScope scope_;
};

// The tracked time as 01:02:03 in the monospaced style, counting while the issue's timer runs; primary and semi-bold
// then. Named "timer_display_" + id.
class TimerDisplay : public Gtk::Label {
 public:
  TimerDisplay(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue);

 private:
  void show(bool running, std::int64_t seconds);

  std::shared_ptr<tessarel::LineItem> issue_;
  std::optional<std::pair<bool, std::int64_t>> shown_;
};

}  // namespace cadix
