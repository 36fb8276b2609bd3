/*
 * Takes a freshly signed-in user from the sign-in screen to the first page, as one coroutine that
 * moves through the notifier's steps. It waits for the user if authentication is still loading,
 * asks for missing profile data, and then either signs out or navigates. Two tokens can stop it,
 * the view's and the notifier's own, and they are tested again after the waits for the user and
 * the dialog, since either may have gone meanwhile.
 */
#include "app/services/providers/sign_in_landing_notifier.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/router/pending_deep_link_notifier.h"
#include "app/services/providers/sign_out_everywhere.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"

namespace tessarel {

// A missing field and an empty one count the same, so a country of "" still asks for the profile.
bool landingNeedsProfile(const User* user) {
  return !user || user->country.value_or("").empty() || user->postCode.value_or("").empty();
}

platform::Future<void> SignInLandingNotifier::land(SignInLandingView view, platform::CancellationToken owner) {
  return runLanding(this, ref(), std::move(view), std::move(owner), scope_.token());
}

platform::Future<void> SignInLandingNotifier::signOut(platform::Ref ref) {
  // A failed sign-out is logged and ends here, so the caller still goes on to the login page.
  try {
    platform::Future<void> signingOut = signOutEverywhere(ref.container());
    co_await signingOut;
  } catch (const std::exception& error) {
    logError(std::string("[SignInLanding] Sign-out after a declined profile failed: ") + error.what());
  }
}

platform::Future<void> SignInLandingNotifier::runLanding(SignInLandingNotifier* self, platform::Ref ref,
                                                         SignInLandingView view, platform::CancellationToken owner,
                                                         platform::CancellationToken token) {
  auto gone = [&owner, &token] { return owner.isCancelled() || token.isCancelled(); };
  platform::ProviderContainer& container = ref.container();
  std::shared_ptr<User> user = container.notifier(authControllerProvider).currentUser();
  // Waits only when there is no user yet and authentication is loading. With no user and nothing
  // loading, the landing goes straight on to the profile question.
  if (!user && container.read(authControllerProvider).isLoading()) {
    self->setState(SignInLandingStep::waitingForUser);
    platform::Future<std::shared_ptr<User>> pending = container.future(authControllerProvider);
    try {
      user = co_await pending;
    } catch (const std::exception&) {
      // A failed load is treated as no user, which the profile test below takes as incomplete.
      user = nullptr;
    }
    if (gone()) co_return;
  }
  if (landingNeedsProfile(user.get())) {
    logInfo("[SignInLanding] The account has no country or postcode; asking for them");
    self->setState(SignInLandingStep::askingForProfile);
    platform::Future<void> dialog = view.askForProfile();
    co_await dialog;
    // The container is tested first, because it is used right after and may have been disposed
    // while the dialog was open.
    if (container.isDisposed() || gone()) co_return;
    // Read afresh, since the user fetched before the dialog does not show whether the profile was
    // completed. Closing the dialog without saving therefore leads to the sign-out.
    const std::shared_ptr<User> after = container.notifier(authControllerProvider).currentUser();
    if (landingNeedsProfile(after.get())) {
      logWarning("[SignInLanding] The profile is still without country or postcode; signing out");
      view.showError("A country and postcode are required to continue. Please log in and complete your profile.");
      self->setState(SignInLandingStep::signingOut);
      // Fetched before the sign-out, because the view may be off the router's stack afterwards.
      const std::function<void(const std::string&)> leave = view.leaveAfterSignOut();
      platform::Future<void> signingOut = signOut(ref);
      co_await signingOut;
      // No cancellation test comes before this: the sign-out itself may cancel the view, and the
      // user must still reach the login page.
      leave(kLoginLocation);
      co_return;
    }
  }
  if (gone()) co_return;
  // Consumed only after the last cancellation test, so a landing that was stopped leaves the
  // remembered link alone.
  const std::optional<std::string> link = container.notifier(pendingDeepLinkProvider).consume();
  self->setState(SignInLandingStep::landed);
  view.go(link.value_or(kDashboardLocation));
}

const platform::NotifierProvider<SignInLandingNotifier> signInLandingNotifierProvider =
    platform::NotifierProvider<SignInLandingNotifier>("signInLandingNotifierProvider").forApplication();

}  // namespace tessarel
