#pragma once

#include <gtkmm/box.h>

#include "shared/src/theme/linear_gradient.h"

namespace tessarel {

// Carries the chrome gradient and the header band's height to every chrome surface below it. The shell
// holds one around its page frame and updates it when the preferences change. Main loop only.
class AppChromeScope : public Gtk::Box {
 public:
  AppChromeScope(LinearGradient gradient, double headerHeight);

  // Dependants hear of it only when the gradient or the height differs.
  void update(LinearGradient gradient, double headerHeight);

  [[nodiscard]] const LinearGradient& gradient() const { return gradient_; }
  [[nodiscard]] double headerHeight() const { return headerHeight_; }
  [[nodiscard]] sigc::signal<void()>& signalChanged() { return changed_; }

  // The nearest scope above `widget`, or null.
  [[nodiscard]] static AppChromeScope* maybeOf(Gtk::Widget& widget);

 private:
  LinearGradient gradient_;
  double headerHeight_;
  sigc::signal<void()> changed_;
};

}  // namespace tessarel
