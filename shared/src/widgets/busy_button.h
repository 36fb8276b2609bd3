#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>

namespace tessarel {

// A button that shows a small spinner instead of its face (its label, or the widget it was given) while busy,
// and is disabled then. Main loop only.
class BusyButton : public Gtk::Button {
 public:
  BusyButton(const std::string& label, const std::string& name);
  // `face` is managed by the button.
  BusyButton(Gtk::Widget* face, const std::string& name);

  void setBusy(bool busy);
  // Replaces the label's text; for a button made with a label.
  void setLabel(const std::string& label);
  // Keeps the face beside the spinner while busy, for a label that says what is going on ("Saving...").
  void keepFaceWhileBusy();
  // Puts the icon theme's `iconName` before the face; while busy the spinner takes the icon's place and the face
  // stays.
  void setLeadingIcon(const std::string& iconName);
  [[nodiscard]] bool busy() const { return busy_; }
  void setSpinnerSize(int size) { spinner_.set_size_request(size, size); }
  // The sign-in look of a form's main button: filled, at least 48 high, its label 16 px semi-bold.
  void makePrimary();

 private:
  void build(const std::string& name);

  Gtk::Box content_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label label_;
  Gtk::Widget* face_ = &label_;
  Gtk::Spinner spinner_;
  Gtk::Image icon_;
  bool busy_ = false;
  bool keepFace_ = false;
};

}  // namespace tessarel
