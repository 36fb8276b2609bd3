#pragma once

#include <gtkmm/box.h>

#include <string>

namespace Gtk {
class Button;
class Label;
}  // namespace Gtk

namespace tessarel {

// The numbered frame of each calibration step ("<name>"): the badge ("<name>_badge", a check mark once completed),
// the title over the subtitle, then the body. Main loop only.
class CalibrationStepCard : public Gtk::Box {
 public:
  CalibrationStepCard(const std::string& name, const std::string& badge, const std::string& title,
                      const std::string& subtitle, Gtk::Widget& body);

  [[nodiscard]] bool completed() const { return completed_; }
  void setCompleted(bool completed);

 private:
  std::string badge_;
  Gtk::Label* badgeLabel_ = nullptr;
  bool completed_ = false;
};

// A wrapping label, optionally muted or bold, named when `name` is given.
[[nodiscard]] Gtk::Label* calibrationLabel(const std::string& text, const std::string& name = {}, bool muted = false,
                                           bool bold = false);
// A named button, filled (the suggested action) or outlined.
[[nodiscard]] Gtk::Button* calibrationButton(const std::string& label, const std::string& name, bool filled);

}  // namespace tessarel
