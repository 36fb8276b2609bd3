/*
 * Joins a combo box of calling codes and a number entry into one field. Each code's string form is
 * its id in the box, which setCallingCode() selects by and callingCode() looks up, while quiet_
 * tells selections made by the program from those made by the user.
 */
#include "app/screens/auth/phone_number_field.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

#include <utility>

namespace tessarel {

PhoneNumberField::PhoneNumberField(const std::string& label, const std::string& name,
                                   std::function<void(CountryCallingCode)> onCallingCodeChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), onCallingCodeChanged_(std::move(onCallingCodeChanged)) {
  set_name(name + "_field");
  label_.set_xalign(0);
  label_.set_markup(textSpan(label, {.namedSize = "small", .weight = 600}));
  code_.set_name(name + "_code");
  nameIconControl(code_, "Calling code");
  for (CountryCallingCode code : CountryCallingCode::values()) {
    code_.append(code.toString(), std::string(code.dialCode()));
  }
  number_.set_name(name);
  nameControl(number_, label);
  number_.set_input_purpose(Gtk::INPUT_PURPOSE_PHONE);
  number_.set_hexpand(true);
  code_.signal_changed().connect([this] {
    // Nothing is reported while setCallingCode() runs, nor when the selection has been cleared, as
    // there is no code to pass on.
    if (quiet_ || !onCallingCodeChanged_) return;
    if (const std::optional<CountryCallingCode> code = callingCode()) onCallingCodeChanged_(*code);
  });
  row_.pack_start(code_, false, false);
  row_.pack_start(number_, true, true);
  pack_start(label_, false, false);
  pack_start(row_, false, false);
  show_all();
}

void PhoneNumberField::setCallingCode(std::optional<CountryCallingCode> code) {
  // GTK emits "changed" before the setters return, so raising the flag just around them is enough
  // to hold back the callback.
  quiet_ = true;
  if (code) {
    code_.set_active_id(code->toString());
  } else {
    code_.set_active(-1);
  }
  quiet_ = false;
}

// An id that matches no code, as when nothing is selected, yields nullopt.
std::optional<CountryCallingCode> PhoneNumberField::callingCode() const {
  const std::string id = code_.get_active_id();
  for (CountryCallingCode code : CountryCallingCode::values()) {
    if (code.toString() == id) return code;
  }
  return std::nullopt;
}

}  // namespace tessarel
