/*
 * Fills one configuration object with the module's texts, logo and callbacks and moves it into the
 * shared sign-in screen, the one child of this box. From then on control comes back through the
 * callbacks: a finished sign-in navigates on, and a chosen environment starts a coroutine that may
 * end after the screen is gone. scope_ links the two, since its token tells that coroutine whether
 * the screen may still be touched.
 */
#include "hub/screens/cadix_login_screen.h"

#include <utility>

#include "app/screens/auth/shared_login_screen.h"
#include "hub/services/backend_environment_switch.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/router/navigator.h"
#include "shared/src/config/config.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/auth_form_parts.h"

namespace cadix {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& LoginScreen::taglines() {
  static const std::vector<std::string> kCadixTaglines = {
      "Sign in to tame the chaos of twelve open tabs and one deadline.",
      "Login and transform 'I'll do it later' into 'I already did it'.",
      "Your cadix on every project, even the ones no one wants to touch.",
      "Enter to see what 'done' actually looks like, for once.",
      "Sign in — because standups deserve better than 'uhh, working on it'.",
      "Login to turn your backlog from a black hole into a roadmap.",
      "Where tasks go to get finished, not forgotten.",
      "Sign in and make Gantt charts jealous of how smooth things are running.",
      "Login to catch bottlenecks before they catch you.",
      "Your team's heartbeat, without the panic monitor.",
      "Sign in to ship on time, for real this time.",
      "Login and discover what happens when nothing falls through the cracks.",
      "Enter now to find out why your PM stopped sending 'gentle reminders'.",
      "Sign in — the place where 'who owns this?' stops being a question.",
      "Login to spend less time reporting status and more time making it.",
  };
  return kCadixTaglines;
}

std::string LoginScreen::iconPath() { return tessarel::bundleAssetPath("packages/cadix/assets/icon/icon.png"); }

LoginScreen::LoginScreen(tessarel::platform::ProviderContainer& container) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("LoginScreen");
  tessarel::SharedLoginScreenConfig config;
  config.taglines = taglines();
  // Multiplies before dividing so the 60 percent survives integer arithmetic: a height of 50 gives
  // 50 * 6 / 10 = 30, whereas 6 / 10 taken first would be 0.
  config.logoBuilder = [](int height) { return tessarel::makeAuthLogo(height, height * 6 / 10, iconPath(), "CADIX"); };
  config.onAuthenticated = [](Gtk::Widget& context) { tessarel::platform::Navigator::of(context).go("/projects"); };
  config.privacyPolicyUrl = tessarel::Config::webAppUrl() + "/privacy";
  config.signInTitle = "Welcome back";
  config.signInSubtitle = "Sign in to keep your projects moving without the drama.";
  config.signUpTitle = "Create your account";
  config.signUpSubtitle = "Start tracking projects that actually finish on time.";
  config.showSignUp = true;
  config.onEnvironmentChanged = [this](std::optional<tessarel::ConfigEnvironment> environment) {
    return switchEnvironment(scope_.token(), this, environment);
  };
  pack_start(*Gtk::make_managed<tessarel::SharedLoginScreen>(container, std::move(config)), true, true);
  show_all();
}

// Static, with the owner's token beside the plain pointer: the screen may be destroyed while the
// switch is awaited, so self is used only after the token was checked.
tessarel::platform::Future<void> LoginScreen::switchEnvironment(
    tessarel::platform::CancellationToken owner, LoginScreen* self,
    std::optional<tessarel::ConfigEnvironment> environment) {
  const std::string name = environment ? std::string(environment->label()) : "Default";
  try {
    tessarel::platform::Future<void> switching = switchBackendEnvironmentRuntime();
    co_await switching;
  } catch (const std::exception& error) {
    if (!owner.isCancelled()) {
      showErrorToast(*self, std::string("Failed to switch backend environment: ") + error.what());
    }
    // Rethrown whether or not the toast was shown, so the future handed to the caller fails as
    // well.
    throw;
  }
  if (!owner.isCancelled()) {
    showInfoToast(*self, "Backend environment set to " + name + ". Cognito and API endpoints switched.");
  }
}

}  // namespace cadix
