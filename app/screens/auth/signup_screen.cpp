/*
 * Hosts the sign-up form and reacts to its two outcomes: a created account or a wish to sign in. A
 * created account starts the tracking calls and the toast at once, then a timer that leads to the
 * same location as the sign-in link.
 */
#include "app/screens/auth/signup_screen.h"

#include "app/core/analytics_service.h"
#include "app/core/route_paths.h"
#include "app/screens/auth/custom_sign_up_form.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

SignupScreen::SignupScreen() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("signup_screen");
  auto* form = Gtk::make_managed<CustomSignUpForm>([this](const std::string& email) { signedUp(email); },
                                                   [this] { platform::Navigator::of(*this).go(kLoginLocation); });
  pack_start(*form, true, true);
  show_all();
}

void SignupScreen::signedUp(const std::string& email) {
  // Both tracking calls are spawned and not awaited, so the toast and the timer do not wait for
  // them to finish.
  platform::spawn(scope_, AnalyticsService::instance().trackSignUp(email));
  platform::spawn(scope_, AnalyticsService::instance().trackGoogleAdsConversion());
  showInfoToast(*this, "Account created successfully! Please check your email to verify your account.");
  // The timer goes with this view, so a view already left navigates nowhere.
  backToSignIn_ =
      platform::Clock::current().timer(kBackToSignIn, [this] { platform::Navigator::of(*this).go(kLoginLocation); });
}

}  // namespace tessarel
