#include "app/screens/auth/authenticator.h"

#include <utility>

#include "app/core/cloud_clients.h"
#include "app/screens/auth/authenticator_forms.h"
#include "platform/async/owned_work.h"
#include "platform/identity/cognito_client.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

Authenticator::Authenticator(StepBuilder stepBuilder, ChildBuilder authenticatedChild)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      stepBuilder_(std::move(stepBuilder)),
      authenticatedChild_(std::move(authenticatedChild)) {
  set_name("authenticator");
  state_.changeStep = [this, owner = scope_.token()](AuthenticatorStep step) {
    if (!owner.isCancelled()) changeStep(step);
  };
  listenToIdentity();
  rebuild();
  // Started once the host holds this component, so that step views built at the end may already use it.
  platform::runAfterFrame(scope_, [this] { platform::spawn(scope_, restore(scope_.token(), this)); });
}

Authenticator::~Authenticator() = default;

std::shared_ptr<platform::CognitoClient> Authenticator::identity() {
  return CloudClients::instance().effectiveIdentity();
}

void Authenticator::listenToIdentity() {
  try {
    events_ = identity()->authEvents().listen(
        [this](const platform::AuthEvent& event) { showSignedIn(event == platform::AuthEvent::signedIn); });
  } catch (const std::exception&) {
    // Without a configured identity client nobody can sign in; the forms say so when used.
  }
}

// A stored session counts only once the identity service has accepted its refresh token again (one forced refresh),
// so a revoked one leads back to the sign-in step without an error, even while its access token has not expired.
platform::Future<void> Authenticator::restore(platform::CancellationToken owner, Authenticator* self) {
  bool signedIn = false;
  try {
    std::shared_ptr<platform::CognitoClient> client = identity();
    if (!client->isSignedIn()) {
      platform::Future<bool> restoring = client->restoreSession();
      co_await restoring;
    }
    if (owner.isCancelled()) co_return;
    if (client->isSignedIn()) {
      platform::Future<platform::AuthSession> checking = client->session(true);
      co_await checking;
      signedIn = true;
    }
  } catch (const std::exception&) {
    signedIn = false;
  }
  if (owner.isCancelled()) co_return;
  if (self->state_.step != AuthenticatorStep::loading) co_return;
  self->state_.step = AuthenticatorStep::signIn;
  self->authenticated_ = signedIn;
  self->rebuild();
}

void Authenticator::showSignedIn(bool signedIn) {
  if (signedIn == authenticated_ || state_.step == AuthenticatorStep::loading) return;
  if (!signedIn) state_.step = AuthenticatorStep::signIn;
  authenticated_ = signedIn;
  rebuild();
}

void Authenticator::changeStep(AuthenticatorStep step, std::optional<std::string> username) {
  if (authenticated_) return;
  state_.step = step;
  if (username) state_.username = std::move(*username);
  rebuild();
}

void Authenticator::rebuild() {
  // Destroying the replaced view ends the work it started.
  if (current_) discardChild(*this, *current_);
  current_ = nullptr;
  Gtk::Widget* view = nullptr;
  if (authenticated_) {
    view = authenticatedChild_ ? authenticatedChild_() : nullptr;
  } else {
    if (stepBuilder_) view = stepBuilder_(state_);
    if (!view) {
      if (Gtk::Widget* form = makeForm(state_.step)) {
        auto* centred = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        centred->set_halign(Gtk::ALIGN_CENTER);
        centred->set_valign(Gtk::ALIGN_CENTER);
        centred->set_size_request(380, -1);
        centred->pack_start(*form, false, false);
        view = centred;
      } else {
        view = makeProgressPage("", "authenticator_loading");
      }
    }
  }
  if (!view) view = Gtk::make_managed<Gtk::Box>();
  current_ = view;
  pack_start(*view, true, true);
  view->show_all();
}

Gtk::Widget* Authenticator::makeForm(AuthenticatorStep step) {
  switch (step) {
    case AuthenticatorStep::loading:
      return nullptr;
    case AuthenticatorStep::signIn:
      return Gtk::make_managed<SignInForm>(*this);
    case AuthenticatorStep::signUp:
      return Gtk::make_managed<SignUpStepForm>(*this);
    case AuthenticatorStep::confirmSignUp:
      return Gtk::make_managed<ConfirmSignUpStepForm>(*this);
    case AuthenticatorStep::resetPassword:
      return Gtk::make_managed<ResetPasswordForm>(*this);
    case AuthenticatorStep::confirmResetPassword:
      return Gtk::make_managed<ConfirmResetPasswordForm>(*this);
    case AuthenticatorStep::verifyUser:
    case AuthenticatorStep::confirmVerifyUser:
      return Gtk::make_managed<VerifyContactForm>(*this);
  }
  return nullptr;
}

}  // namespace tessarel
