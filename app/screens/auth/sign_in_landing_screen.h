#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class User;

// The view of the sign-in landing: once the signed-in user is known it asks for a missing country or postcode in
// the profile dialog, signs out a user who will not give them (back to "/login"), and otherwise opens the share
// link remembered before sign-in or "/dashboard". The rule runs at most once per view and stops when the view goes.
// `container` must outlive it. Main loop only. Named "SignInLandingScreen".
class SignInLandingScreen : public Gtk::Box {
 public:
  explicit SignInLandingScreen(platform::ProviderContainer& container);

  [[nodiscard]] static bool needsProfile(const User* user);

 private:
  [[nodiscard]] static platform::Future<void> runLandingRule(platform::CancellationToken owner,
                                                             SignInLandingScreen* self);
  [[nodiscard]] static platform::Future<void> signOut(platform::ProviderContainer* container);

  platform::ProviderContainer& container_;
  bool started_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
