#include "app/widgets/shared/phone_number_field.h"

#include <utility>

#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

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
  number_.set_placeholder_text("412345678");
  number_.set_hexpand(true);
  code_.set_size_request(90, -1);
  code_.signal_changed().connect([this] {
    if (quiet_ || !onCallingCodeChanged_) return;
    if (const std::optional<CountryCallingCode> code = callingCode()) onCallingCodeChanged_(*code);
  });
  // Typed or pasted text keeps only its digits.
  number_.signal_insert_text().connect(
      [this](const Glib::ustring& text, int* position) {
        if (setting_) return;
        std::string digits;
        for (const gunichar c : text) {
          if (c >= '0' && c <= '9') digits += static_cast<char>(c);
        }
        if (digits.size() == text.bytes()) return;
        g_signal_stop_emission_by_name(number_.gobj(), "insert-text");
        if (digits.empty()) return;
        setting_ = true;
        number_.insert_text(digits, static_cast<int>(digits.size()), *position);
        setting_ = false;
      },
      false);
  error_.set_name(name + "_error");
  error_.set_xalign(0);
  error_.get_style_context()->add_class("error");
  row_.pack_start(code_, false, false);
  row_.pack_start(number_, true, true);
  pack_start(label_, false, false);
  pack_start(row_, false, false);
  pack_start(error_, false, false);
  show_all();
  error_.set_no_show_all(true);
  error_.hide();
}

void PhoneNumberField::setText(const std::string& text) {
  setting_ = true;
  number_.set_text(text);
  setting_ = false;
}

void PhoneNumberField::setError(const std::optional<std::string>& message) {
  error_.set_text(message.value_or(""));
  error_.set_visible(message.has_value());
}

std::optional<std::string> PhoneNumberField::validate() {
  const std::size_t length = number_.get_text().size();
  std::optional<std::string> message;
  if (length >= 1 && length <= 7) message = kInvalidNumber;
  setError(message);
  return message;
}

void PhoneNumberField::setCallingCode(std::optional<CountryCallingCode> code) {
  quiet_ = true;
  if (code) {
    code_.set_active_id(code->toString());
  } else {
    code_.set_active(-1);
  }
  quiet_ = false;
}

std::optional<CountryCallingCode> PhoneNumberField::callingCode() const {
  const std::string id = code_.get_active_id();
  for (CountryCallingCode code : CountryCallingCode::values()) {
    if (code.toString() == id) return code;
  }
  return std::nullopt;
}

}  // namespace tessarel
