#pragma once

#include <functional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

class User;

enum class SignInLandingStep { idle, waitingForUser, askingForProfile, signingOut, landed };

// What the landing asks of the view that shows it.
struct SignInLandingView {
  // The profile dialog, completing when it is closed.
  std::function<platform::Future<void>()> askForProfile;
  std::function<void(const std::string& message)> showError;
  // Asked just before a sign-out: how to go to a location afterwards, when the sign-out may have taken the view off
  // the router's stack.
  std::function<std::function<void(const std::string& location)>()> leaveAfterSignOut;
  std::function<void(const std::string& location)> go;
};

// Without a user, a country or a postcode the landing asks for the profile first.
[[nodiscard]] bool landingNeedsProfile(const User* user);

// The landing after sign-in: once the signed-in user is known it asks for a missing country or postcode, signs out
// a user who will not give them (then goes to "/login"), and otherwise goes to the share link remembered before
// sign-in or "/dashboard". Main loop only; once `owner` (the view) is cancelled the landing does nothing more, but
// for the way to "/login" after a sign-out it started.
class SignInLandingNotifier : public platform::Notifier<SignInLandingStep> {
 public:
  [[nodiscard]] SignInLandingStep build() override { return SignInLandingStep::idle; }

  [[nodiscard]] platform::Future<void> land(SignInLandingView view, platform::CancellationToken owner);

 private:
  [[nodiscard]] static platform::Future<void> runLanding(SignInLandingNotifier* self, platform::Ref ref,
                                                         SignInLandingView view, platform::CancellationToken owner,
                                                         platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> signOut(platform::Ref ref);

  platform::CancellationScope scope_;
};

extern const platform::NotifierProvider<SignInLandingNotifier> signInLandingNotifierProvider;

}  // namespace tessarel
