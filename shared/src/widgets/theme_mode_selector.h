#pragma once

#include <gtkmm/box.h>
#include <gtkmm/radiobutton.h>

#include <array>
#include <functional>

#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/theme_mode.h"

namespace tessarel {

// A radio choice of Light, Dark and System: in one row sharing it equally when the selector is at least
// kRowWidth wide, else stacked. The selection changes only through setCurrentMode, when the host shows the
// new choice.
class ThemeModeSelector : public Gtk::Box {
 public:
  static constexpr int kRowWidth = 600;

  ThemeModeSelector(ThemeMode currentMode, std::function<void(ThemeMode)> onChanged);
  ~ThemeModeSelector() override;

  void setCurrentMode(ThemeMode mode);
  [[nodiscard]] ThemeMode currentMode() const { return currentMode_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void showCurrent();

  std::array<Gtk::RadioButton, 3> options_;
  ThemeMode currentMode_;
  std::function<void(ThemeMode)> onChanged_;
  bool showing_ = false;
  // The layout the latest allocation asks for, switched to in the next turn unless the selector went.
  Gtk::Orientation wantedOrientation_ = Gtk::ORIENTATION_HORIZONTAL;
  bool layoutSwitchPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
