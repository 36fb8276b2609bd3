/*
 * Turns clicks on plain GTK forms into identity-client calls that run as coroutines. A click
 * handler ignores the click while the submit button is busy, copies the field texts and spawns the
 * coroutine on the form's `scope_` with that scope's token; after the await, the coroutine touches
 * the form again only once it knows the form still exists. Success usually ends in `changeStep`,
 * and the username kept in the authenticator's state carries the address from one form to the
 * next. Each form with a submit button holds the authenticator by reference, so the authenticator
 * must outlive it.
 */
#include "app/screens/auth/authenticator_forms.h"

#include <gtkmm/button.h>

#include <utility>

#include "app/core/cloud_clients.h"
#include "app/screens/auth/authenticator.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"

namespace tessarel {
namespace {

// Packs the children top to bottom in the order of the list, each at its natural height. The error
// box comes first in the forms that have one, so a failure shows above the fields.
void stack(Gtk::Box& form, std::initializer_list<Gtk::Widget*> children) {
  form.set_spacing(16);
  for (Gtk::Widget* child : children) form.pack_start(*child, false, false);
}

// The handler keeps a reference to the authenticator, not to the form. `changeStep` gets no
// username here, so the address in the state survives the way back and fills the sign-in form
// again.
Gtk::Button* backToSignIn(Authenticator& authenticator, const std::string& name) {
  auto* back = Gtk::make_managed<Gtk::Button>("Back to Sign In");
  back->set_name(name);
  back->set_relief(Gtk::RELIEF_NONE);
  back->signal_clicked().connect([&authenticator] { authenticator.changeStep(AuthenticatorStep::signIn); });
  return back;
}

}  // namespace

SignInForm::SignInForm(Authenticator& authenticator)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), authenticator_(authenticator) {
  set_name("sign_in_form");
  // Takes up the address from the previous step, so a user who has just confirmed an account or
  // reset a password need not type it again.
  username_.setText(authenticator.state().username);
  password_.entry().set_visibility(false);
  submit_.makePrimary();
  auto* forgot = Gtk::make_managed<Gtk::Button>("Forgot password?");
  forgot->set_name("forgot_password_link");
  forgot->set_relief(Gtk::RELIEF_NONE);
  forgot->set_halign(Gtk::ALIGN_END);
  // Hands on what is typed at the moment of the click, which may differ from the username in the
  // state, so that the reset form opens with it.
  forgot->signal_clicked().connect(
      [this] { authenticator_.changeStep(AuthenticatorStep::resetPassword, trimmedText(username_.text())); });
  stack(*this, {&error_, &username_, &password_, forgot, &submit_});
  // The provider buttons are packed after `submit_` and so appear below it, in the order of the
  // configured list. Any provider other than Google gets the Apple label and name, so a further
  // provider needs its own case here.
  for (const platform::HostedProvider provider : CloudClients::instance().hostedProviders()) {
    const bool google = provider == platform::HostedProvider::google;
    auto* button = Gtk::make_managed<Gtk::Button>(google ? "Sign in with Google" : "Sign in with Apple");
    button->set_name(google ? "sign_in_google" : "sign_in_apple");
    // These buttons have no busy state of their own. They share the one of `submit_`, so a
    // password sign-in and a provider sign-in started from this form cannot overlap.
    button->signal_clicked().connect([this, provider] {
      if (!submit_.busy()) platform::spawn(scope_, signInWithProvider(scope_.token(), this, provider));
    });
    pack_start(*button, false, false);
  }
  submit_.signal_clicked().connect([this] { submit(); });
  password_.entry().signal_activate().connect([this] { submit(); });
  show_all();
}

// Serves both the button and the Enter key in the password field. Both fields are checked before
// the decision, so two empty fields show two messages at once.
void SignInForm::submit() {
  if (submit_.busy()) return;
  // Refused at the fields: the identity service would answer an empty name with a misleading "User does not exist."
  const bool noUsername = trimmedText(username_.text()).empty();
  // The password is not trimmed, neither here nor when it is sent, because spaces can be part of
  // it.
  const bool noPassword = password_.text().empty();
  username_.setError(noUsername ? std::optional<std::string>("Email is required") : std::nullopt);
  password_.setError(noPassword ? std::optional<std::string>("Password is required") : std::nullopt);
  if (noUsername || noPassword) {
    // Clears the failure of an earlier attempt, which would otherwise stand beside the new field
    // messages.
    error_.setMessage(std::nullopt);
    return;
  }
  platform::spawn(scope_, signIn(scope_.token(), this, trimmedText(username_.text()), password_.text()));
}

// Common end of both kinds of sign-in. A null error means success, or a provider sign-in that was
// cancelled; then the button is just released.
void SignInForm::finish(const std::exception_ptr& error) {
  submit_.setBusy(false);
  if (!error) return;
  // An `exception_ptr` cannot be inspected directly, so it is thrown again to sort it by type.
  try {
    std::rethrow_exception(error);
  } catch (const platform::CognitoError& failure) {
    if (failure.name() == "UserNotConfirmedException") {
      // The account exists but still needs its code, so the user moves on instead of seeing an
      // error. The form is not used after this call, since the step change may replace it.
      authenticator_.changeStep(AuthenticatorStep::confirmSignUp, trimmedText(username_.text()));
      return;
    }
    error_.setMessage(failure.what());
  } catch (...) {
    error_.setMessage(errorText(error));
  }
}

// Static, with `self` as a plain pointer that is valid only while `owner` is not cancelled. The
// strings are taken by value and so live in the coroutine, whatever happens to the fields.
platform::Future<void> SignInForm::signIn(platform::CancellationToken owner, SignInForm* self, std::string username,
                                          std::string password) {
  self->error_.setMessage(std::nullopt);
  self->submit_.setBusy(true);
  platform::Future<platform::AuthSession> signingIn = Authenticator::identity()->signIn(username, password, owner);
  // Brings a failure back as a value instead of throwing, so that success and failure both pass
  // the cancellation check before `self` is used.
  const std::exception_ptr error = co_await platform::failureOf(std::move(signingIn));
  // A successful sign-in replaces this form through the identity client's event.
  if (owner.isCancelled()) co_return;
  self->finish(error);
}

platform::Future<void> SignInForm::signInWithProvider(platform::CancellationToken owner, SignInForm* self,
                                                      platform::HostedProvider provider) {
  self->error_.setMessage(std::nullopt);
  self->submit_.setBusy(true);
  platform::Future<platform::AuthSession> signingIn = Authenticator::identity()->signInWithProvider(provider, owner);
  // Two cancellations must be told apart. If the form's own scope ended, `owner` is cancelled and
  // `self` must not be touched; if just the provider sign-in was given up, the form is still there
  // and has to release its button, so the cancellation is returned as a value.
  const std::exception_ptr error = co_await platform::failureOf(std::move(signingIn), platform::Cancellation::returned);
  if (owner.isCancelled()) co_return;
  // A cancelled provider sign-in is no failure to show.
  self->finish(platform::isCancellation(error) ? nullptr : error);
}

SignUpStepForm::SignUpStepForm(Authenticator& authenticator)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), authenticator_(authenticator) {
  set_name("sign_up_step_form");
  password_.entry().set_visibility(false);
  submit_.makePrimary();
  stack(*this, {&error_, &username_, &password_, &submit_});
  submit_.signal_clicked().connect([this] {
    if (!submit_.busy())
      platform::spawn(scope_, signUp(scope_.token(), this, trimmedText(username_.text()), password_.text()));
  });
  show_all();
}

platform::Future<void> SignUpStepForm::signUp(platform::CancellationToken owner, SignUpStepForm* self,
                                              std::string username, std::string password) {
  // Filled through the pointer given to `runFormCall`, so it has to live in this coroutine until
  // the await is over. It is read only after the call reported success.
  platform::SignUpResult result;
  platform::Future<bool> signingUp = runFormCall<platform::SignUpResult>(
      owner, &self->submit_, &self->error_,
      [username, password] {
        return Authenticator::identity()->signUp(
            {.username = username, .password = password, .attributes = {{"email", username}}});
      },
      &result);
  // On false the coroutine ends without using `self`, which may no longer exist.
  if (!co_await signingUp) co_return;
  // With `userConfirmed` false the user goes to the confirm step, with the address already filled
  // in; with true no code is needed and sign-in comes next.
  self->authenticator_.changeStep(result.userConfirmed ? AuthenticatorStep::signIn : AuthenticatorStep::confirmSignUp,
                                  username);
}

ConfirmSignUpStepForm::ConfirmSignUpStepForm(Authenticator& authenticator)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), authenticator_(authenticator) {
  set_name("confirm_step_form");
  username_.setText(authenticator.state().username);
  submit_.makePrimary();
  stack(*this, {&error_, &username_, &code_, &submit_, backToSignIn(authenticator, "confirm_step_back")});
  // The code is trimmed as well as the address, so a space copied along with it does not reach the
  // service.
  submit_.signal_clicked().connect([this] {
    if (!submit_.busy())
      platform::spawn(scope_, confirm(scope_.token(), this, trimmedText(username_.text()), trimmedText(code_.text())));
  });
  show_all();
}

platform::Future<void> ConfirmSignUpStepForm::confirm(platform::CancellationToken owner, ConfirmSignUpStepForm* self,
                                                      std::string username, std::string code) {
  platform::Future<bool> confirming = runFormCall<void>(owner, &self->submit_, &self->error_, [username, code] {
    return Authenticator::identity()->confirmSignUp(username, code);
  });
  if (!co_await confirming) co_return;
  // Confirming does not sign the user in: this form never had the password, so the sign-in form
  // asks for it, with the address filled in.
  self->authenticator_.changeStep(AuthenticatorStep::signIn, username);
}

ResetPasswordForm::ResetPasswordForm(Authenticator& authenticator)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), authenticator_(authenticator) {
  set_name("reset_password_form");
  username_.setText(authenticator.state().username);
  submit_.makePrimary();
  stack(*this, {&error_, &username_, &submit_, backToSignIn(authenticator, "reset_password_back")});
  submit_.signal_clicked().connect([this] {
    if (!submit_.busy()) platform::spawn(scope_, sendCode(scope_.token(), this, trimmedText(username_.text())));
  });
  show_all();
}

platform::Future<void> ResetPasswordForm::sendCode(platform::CancellationToken owner, ResetPasswordForm* self,
                                                   std::string username) {
  platform::Future<bool> sending = runFormCall<platform::CodeDeliveryDetails>(
      owner, &self->submit_, &self->error_, [username] { return Authenticator::identity()->forgotPassword(username); });
  if (!co_await sending) co_return;
  // Passing the username on is essential: the next form has no address field and reads it from the
  // authenticator's state.
  self->authenticator_.changeStep(AuthenticatorStep::confirmResetPassword, username);
}

ConfirmResetPasswordForm::ConfirmResetPasswordForm(Authenticator& authenticator)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), authenticator_(authenticator) {
  set_name("confirm_reset_form");
  password_.entry().set_visibility(false);
  confirmation_.entry().set_visibility(false);
  submit_.makePrimary();
  stack(*this,
        {&error_, &code_, &password_, &confirmation_, &submit_, backToSignIn(authenticator, "confirm_reset_back")});
  submit_.signal_clicked().connect([this] {
    if (submit_.busy()) return;
    // Compared here because the confirmation is never sent; the service receives one password and
    // could not notice a typing error.
    if (password_.text() != confirmation_.text()) {
      confirmation_.setError("Passwords do not match");
      return;
    }
    confirmation_.setError(std::nullopt);
    // The address comes from the state, where the reset step stored it, and is copied at the
    // click.
    platform::spawn(scope_, confirm(scope_.token(), this, authenticator_.state().username, trimmedText(code_.text()),
                                    password_.text()));
  });
  show_all();
}

platform::Future<void> ConfirmResetPasswordForm::confirm(platform::CancellationToken owner,
                                                         ConfirmResetPasswordForm* self, std::string username,
                                                         std::string code, std::string password) {
  platform::Future<bool> confirming =
      runFormCall<void>(owner, &self->submit_, &self->error_, [username, code, password] {
        return Authenticator::identity()->confirmForgotPassword(username, code, password);
      });
  if (!co_await confirming) co_return;
  self->authenticator_.changeStep(AuthenticatorStep::signIn);
}

// Makes no call, so it needs neither a scope nor a stored authenticator; the reference is used
// just for the back button.
VerifyContactForm::VerifyContactForm(Authenticator& authenticator) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  set_name("verify_contact_form");
  auto* text = Gtk::make_managed<Gtk::Label>("Your e-mail address is verified when you confirm your account.");
  text->set_line_wrap(true);
  // Together with wrapping this limits the label's natural width to about 30 characters; otherwise
  // the sentence would ask for room on a single line.
  text->set_max_width_chars(30);
  stack(*this, {text, backToSignIn(authenticator, "verify_contact_back")});
  show_all();
}

}  // namespace tessarel
