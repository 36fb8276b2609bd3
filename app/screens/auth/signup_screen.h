#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"

namespace tessarel {

// The view of "/signup": the sign-up form on its own. A new account is recorded, confirmed by the info toast, and
// followed 2 s later (on the Clock) by "/login" while the view is still shown; "Sign in" goes there at once.
// Named "signup_screen".
class SignupScreen : public Gtk::Box {
 public:
  static constexpr std::chrono::seconds kBackToSignIn{2};

  SignupScreen();

 private:
  void signedUp(const std::string& email);

  platform::Timer backToSignIn_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
