#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/identity/cognito_types.h"
#include "shared/src/widgets/auth_form_parts.h"

namespace tessarel {

class Authenticator;

// The sign-in component's ready-made forms. Each calls the identity client itself, shows its failure's text in its
// error box, and moves the component's step on; a form destroyed while its call runs changes nothing afterwards.
// No password or code is logged.

// Username, password, "Sign in", "Forgot password?" and one button per hosted sign-in provider that the
// environment's configuration lists. An account that still needs its code moves to the confirm-sign-up step.
class SignInForm : public Gtk::Box {
 public:
  explicit SignInForm(Authenticator& authenticator);

 private:
  [[nodiscard]] static platform::Future<void> signIn(platform::CancellationToken owner, SignInForm* self,
                                                     std::string username, std::string password);
  [[nodiscard]] static platform::Future<void> signInWithProvider(platform::CancellationToken owner, SignInForm* self,
                                                                 platform::HostedProvider provider);
  void submit();
  void finish(const std::exception_ptr& error);

  Authenticator& authenticator_;
  ErrorBox error_{"sign_in_error"};
  FormField username_{"Email", "sign_in_username"};
  FormField password_{"Password", "sign_in_password"};
  BusyButton submit_{"Sign in", "sign_in_button"};
  platform::CancellationScope scope_;
};

// Username and password; the account's code then confirms it in the confirm-sign-up step.
class SignUpStepForm : public Gtk::Box {
 public:
  explicit SignUpStepForm(Authenticator& authenticator);

 private:
  [[nodiscard]] static platform::Future<void> signUp(platform::CancellationToken owner, SignUpStepForm* self,
                                                     std::string username, std::string password);

  Authenticator& authenticator_;
  ErrorBox error_{"sign_up_step_error"};
  FormField username_{"Email", "sign_up_step_username", true};
  FormField password_{"Password", "sign_up_step_password", true};
  BusyButton submit_{"Create account", "sign_up_step_button"};
  platform::CancellationScope scope_;
};

// Username, verification code, "Confirm" and "Back to Sign In".
class ConfirmSignUpStepForm : public Gtk::Box {
 public:
  explicit ConfirmSignUpStepForm(Authenticator& authenticator);

 private:
  [[nodiscard]] static platform::Future<void> confirm(platform::CancellationToken owner, ConfirmSignUpStepForm* self,
                                                      std::string username, std::string code);

  Authenticator& authenticator_;
  ErrorBox error_{"confirm_step_error"};
  FormField username_{"Email", "confirm_step_username"};
  FormField code_{"Verification Code", "confirm_step_code"};
  BusyButton submit_{"Confirm", "confirm_step_button"};
  platform::CancellationScope scope_;
};

// Username, "Send code" and "Back to Sign In"; a sent code moves to the confirm-reset step.
class ResetPasswordForm : public Gtk::Box {
 public:
  explicit ResetPasswordForm(Authenticator& authenticator);

 private:
  [[nodiscard]] static platform::Future<void> sendCode(platform::CancellationToken owner, ResetPasswordForm* self,
                                                       std::string username);

  Authenticator& authenticator_;
  ErrorBox error_{"reset_password_error"};
  FormField username_{"Email", "reset_password_username"};
  BusyButton submit_{"Send code", "reset_password_button"};
  platform::CancellationScope scope_;
};

// Verification code, new password and its confirmation, "Submit" and "Back to Sign In"; a new password moves back
// to the sign-in step.
class ConfirmResetPasswordForm : public Gtk::Box {
 public:
  explicit ConfirmResetPasswordForm(Authenticator& authenticator);

 private:
  [[nodiscard]] static platform::Future<void> confirm(platform::CancellationToken owner, ConfirmResetPasswordForm* self,
                                                      std::string username, std::string code, std::string password);

  Authenticator& authenticator_;
  ErrorBox error_{"confirm_reset_error"};
  FormField code_{"Verification Code", "confirm_reset_code"};
  FormField password_{"New Password", "confirm_reset_password"};
  FormField confirmation_{"Confirm Password", "confirm_reset_confirmation"};
  BusyButton submit_{"Submit", "confirm_reset_button"};
  platform::CancellationScope scope_;
};

// The contact verification steps: this user pool verifies e-mail addresses at sign-up, so the view only explains
// that and leads back to the sign-in step.
class VerifyContactForm : public Gtk::Box {
 public:
  explicit VerifyContactForm(Authenticator& authenticator);
};

}  // namespace tessarel
