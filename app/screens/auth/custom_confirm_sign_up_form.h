#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

#include "app/screens/auth/brand_panel.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/auth_form_parts.h"

namespace tessarel {

class ResponsiveAuthLayout;

// The confirm-sign-up step of the sign-in screen: the e-mail of the sign-up in progress (read-only) and the code
// from the e-mail, checked only on "Confirm Account"; the account is confirmed for the e-mail trimmed and in lower
// case. Identity failures show inline as their text. Main loop only; work that ends after destruction changes
// nothing. Named "custom_confirm_sign_up_form".
class CustomConfirmSignUpForm : public Gtk::Box {
 public:
  CustomConfirmSignUpForm(std::string email, std::function<void()> onConfirmed, std::function<void()> onBack);

 private:
  [[nodiscard]] static platform::Future<void> confirm(platform::CancellationToken owner, CustomConfirmSignUpForm* self,
                                                      std::string username, std::string code);
  [[nodiscard]] static platform::Future<void> resend(platform::CancellationToken owner, CustomConfirmSignUpForm* self,
                                                     std::string username);
  [[nodiscard]] bool validate();
  void submit();
  void requestCode();
  void applyLayout(bool desktop);

  std::function<void()> onConfirmed_;
  std::function<void()> onBack_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box logo_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label title_;
  Gtk::Label subtitle_{"Enter the verification code sent to your email"};
  ErrorBox error_{"confirm_sign_up_error"};
  FormField email_{"Email", "confirm_sign_up_email"};
  Gtk::Label emailNote_{"Email from sign-up step"};
  FormField code_{"Verification Code", "confirm_sign_up_code"};
  BusyButton confirm_{"Confirm Account", "confirm_sign_up_button"};
  BusyButton resend_{"Resend Code", "confirm_sign_up_resend"};
  BrandPanel brand_;
  ResponsiveAuthLayout* layout_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
