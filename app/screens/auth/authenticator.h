#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"

namespace tessarel {

namespace platform {
class CognitoClient;
}

// The steps of the sign-in component. The verification steps follow a sign-in whose account asks to verify a
// contact; the component draws them itself.
enum class AuthenticatorStep {
  loading,
  signIn,
  signUp,
  confirmSignUp,
  resetPassword,
  confirmResetPassword,
  verifyUser,
  confirmVerifyUser,
};

// What a step view is given: the current step, the username (the e-mail address) being handled, and the way to
// another step. `changeStep` keeps the username.
struct AuthenticatorState {
  AuthenticatorStep step = AuthenticatorStep::loading;
  std::string username;
  std::function<void(AuthenticatorStep)> changeStep;
};

// The step-driven sign-in component over the identity client of the current cloud clients. While nobody is signed
// in it shows, per step, the view `stepBuilder` returns for the state, or its own ready-made view when that is
// null; once the identity client reports a signed-in user it shows the child of `authenticatedChild`, and goes back
// to the sign-in step when the session ends (signed out, or expired). It starts at the loading step, takes up a
// stored session and checks it with the identity service. Main loop only; work that ends after its destruction
// changes nothing. Named "authenticator"; each step's view sits in "authenticator_step".
class Authenticator : public Gtk::Box {
 public:
  using StepBuilder = std::function<Gtk::Widget*(const AuthenticatorState&)>;
  using ChildBuilder = std::function<Gtk::Widget*()>;

  Authenticator(StepBuilder stepBuilder, ChildBuilder authenticatedChild);
  ~Authenticator() override;

  [[nodiscard]] AuthenticatorStep step() const { return state_.step; }
  [[nodiscard]] bool authenticated() const { return authenticated_; }
  [[nodiscard]] const AuthenticatorState& state() const { return state_; }
  // Moves to `step` (with `username` when given) and draws it again; nothing while signed in.
  void changeStep(AuthenticatorStep step, std::optional<std::string> username = std::nullopt);

  // The component's ready-made form of a step, for hosts that place it in a layout of their own; null for the
  // loading step.
  [[nodiscard]] Gtk::Widget* makeForm(AuthenticatorStep step);

  // The identity client everything here uses: the current cloud clients' one of the effective environment.
  [[nodiscard]] static std::shared_ptr<platform::CognitoClient> identity();

 private:
  [[nodiscard]] static platform::Future<void> restore(platform::CancellationToken owner, Authenticator* self);
  void listenToIdentity();
  void showSignedIn(bool signedIn);
  void rebuild();

  StepBuilder stepBuilder_;
  ChildBuilder authenticatedChild_;
  AuthenticatorState state_;
  bool authenticated_ = false;
  Gtk::Widget* current_ = nullptr;
  platform::Subscription events_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
