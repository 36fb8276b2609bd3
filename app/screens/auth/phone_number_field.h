#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/src/models/country_calling_code.h"

namespace tessarel {

// A telephone input: the calling code (its dialling prefix) beside the local number. Picking a code
// calls `onCallingCodeChanged`. The number entry is named "<name>", the code "<name>_code". Main loop only.
class PhoneNumberField : public Gtk::Box {
 public:
  PhoneNumberField(const std::string& label, const std::string& name,
                   std::function<void(CountryCallingCode)> onCallingCodeChanged);

  [[nodiscard]] Gtk::Entry& entry() { return number_; }
  [[nodiscard]] std::string text() const { return number_.get_text(); }
  void setText(const std::string& text) { number_.set_text(text); }
  // Shows `code` (none: no code picked) without calling back.
  void setCallingCode(std::optional<CountryCallingCode> code);
  [[nodiscard]] std::optional<CountryCallingCode> callingCode() const;

 private:
  Gtk::Label label_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::ComboBoxText code_;
  Gtk::Entry number_;
  std::function<void(CountryCallingCode)> onCallingCodeChanged_;
  bool quiet_ = false;
};

}  // namespace tessarel
