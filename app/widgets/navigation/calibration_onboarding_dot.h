#pragma once

#include <gtkmm/overlay.h>

namespace Gtk {
class DrawingArea;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// A child with a small error-coloured dot ("calibration_onboarding_dot") past its top-right corner while the
// calibration stage is notStarted; the child alone while the stage is worked out and in every other stage. The
// container must outlive the widget.
class CalibrationOnboardingDot : public Gtk::Overlay {
 public:
  CalibrationOnboardingDot(platform::ProviderContainer& container, Gtk::Widget& child);

  [[nodiscard]] bool dotShown() const;

 private:
  Gtk::DrawingArea* dot_ = nullptr;
};

}  // namespace tessarel
