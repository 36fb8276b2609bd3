/*
 * Polls the authentication controller while a waiting page is shown. The constructor spawns one
 * coroutine in scope_, and its token tells the coroutine after each wait whether the view still
 * exists.
 */
#include "app/screens/auth/oauth_callback_handler.h"

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/router/auth_router.h"
#include "app/screens/auth/sign_in_loading_screen.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

OAuthCallbackHandler::OAuthCallbackHandler(platform::Ref ref) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16) {
  set_name("oauth_callback_handler");
  pack_start(*makeSignInLoadingScreen(), true, true);
  show_all();
  platform::spawn(scope_, handleCallback(scope_.token(), this, std::move(ref)));
}

void OAuthCallbackHandler::navigate(const std::string& location) { platform::Navigator::of(*this).go(location); }

platform::Future<void> OAuthCallbackHandler::handleCallback(platform::CancellationToken owner,
                                                            OAuthCallbackHandler* self, platform::Ref ref) {
  // Waiting comes before the first read, so the ten reads fall at 0.5 s, 1.0 s and so on up to 5.0
  // s; the wait after the tenth ends at 5.5 s.
  platform::Future<void> waiting = platform::Clock::current().delay(kInterval, owner);
  co_await waiting;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // This test has to precede the use of `ref` and `self`, since either may have become invalid
    // during the wait.
    if (owner.isCancelled() || !ref.mounted()) co_return;
    const std::shared_ptr<User>* user = ref.read(authControllerProvider).value();
    if (user && *user) {
      // Navigating can remove this view, so nothing touches `self` afterwards.
      self->navigate(kSignInLandingLocation);
      co_return;
    }
    platform::Future<void> next = platform::Clock::current().delay(kInterval, owner);
    co_await next;
  }
  if (owner.isCancelled()) co_return;
  logWarning("OAuth callback timeout - redirecting to login");
  self->navigate(kLoginLocation);
}

}  // namespace tessarel
