#pragma once

#include <gtkmm/box.h>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The view of the sign-in landing: once the signed-in user is known it asks for a missing country or postcode in
// the profile dialog, signs out a user who will not give them (back to "/login"), and otherwise opens the share
// link remembered before sign-in or "/dashboard". The rule runs at most once per view and stops when the view goes.
// `container` must outlive it. Main loop only. Named "SignInLandingScreen".
class SignInLandingScreen : public Gtk::Box {
 public:
  explicit SignInLandingScreen(platform::ProviderContainer& container);

 private:
  void land();

  platform::ProviderContainer& container_;
  bool started_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
