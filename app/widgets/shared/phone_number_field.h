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

// The one telephone input: the calling code (its dialling prefix) beside the local number, which keeps only the digits
// of what is typed or pasted. Picking a code calls `onCallingCodeChanged`; the owner builds the stored telephone. The
// number entry is named "<name>", the code "<name>_code", the message under them "<name>_error". Main loop only.
class PhoneNumberField : public Gtk::Box {
 public:
  PhoneNumberField(const std::string& label, const std::string& name,
                   std::function<void(CountryCallingCode)> onCallingCodeChanged);

  [[nodiscard]] Gtk::Entry& entry() { return number_; }
  [[nodiscard]] std::string text() const { return number_.get_text(); }
  // Puts a stored number in as it is, whatever its form: only what the user types is filtered.
  void setText(const std::string& text);
  // Shows `code` (none: no code picked) without calling back.
  void setCallingCode(std::optional<CountryCallingCode> code);
  [[nodiscard]] std::optional<CountryCallingCode> callingCode() const;

  static constexpr const char* kInvalidNumber = "Enter a valid phone number";
  // The rule an enclosing form applies: 1 to 7 digits are too few, empty is fine. Shows the message under the field,
  // or clears it, and returns it.
  std::optional<std::string> validate();
  [[nodiscard]] std::string errorText() const { return error_.get_visible() ? std::string(error_.get_text()) : ""; }

 private:
  void setError(const std::optional<std::string>& message);

  Gtk::Label label_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::ComboBoxText code_;
  Gtk::Entry number_;
  Gtk::Label error_;
  std::function<void(CountryCallingCode)> onCallingCodeChanged_;
  bool quiet_ = false;
  bool setting_ = false;
};

}  // namespace tessarel
