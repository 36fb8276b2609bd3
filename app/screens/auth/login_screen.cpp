/*
 * Sets up the shared sign-in screen for this application and supplies the behaviour it calls back
 * for. The constructor fills a config whose callbacks run later, on a change of step, environment
 * or sign-in state. The authenticated view listens to the account provider and, when a user
 * arrives, schedules a navigation after a frame plus a timer as a second attempt. The deferred
 * navigation is bound to scope_ and so to this screen, whereas a backend switch may outlive the
 * screen and has to look up a living widget again after its wait.
 */
#include "app/screens/auth/login_screen.h"

#include <gtk/gtk.h>

#include <utility>

#include "app/core/auth_controller.h"
#include "app/core/backend_environment_runtime_switcher.h"
#include "app/core/route_paths.h"
#include "app/screens/auth/brand_panel.h"
#include "app/screens/auth/custom_confirm_sign_up_form.h"
#include "app/screens/auth/custom_sign_up_form.h"
#include "app/screens/auth/shared_login_screen.h"
#include "platform/async/owned_work.h"
#include "platform/router/location.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/auth_form_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

// The list is built on the first call and then shared, so the returned reference stays valid for
// the rest of the program.
const std::vector<std::string>& LoginScreen::taglines() {
  static const std::vector<std::string> kTaglines = {
      "Log in to unlock the building assessment powers your rivals would trade their ladders for.",
      "Behind this login screen lies the ability to measure buildings with your mind. Well, almost.",
      "Enter your credentials to activate your building X-ray vision. No spandex required.",
      "Sign in to discover why tape measures are filing for unemployment.",
      "Login now and watch as your productivity goes from 'meh' to 'how is that even possible?'",
      "The magic happens after login. The REAL magic, not the sad party trick kind.",
      "Your building assessment superpowers are just one login away. Cape not included.",
      "Sign in to join the secret society of people who finish work before lunch.",
      "Login to discover why your competitors keep giving you suspicious looks.",
      "Enter now to find out why building inspectors are calling us 'that unfair advantage'.",
      "Behind this door: The ability to impress clients so much they'll think you're cheating.",
      "Sign in to access technology so advanced, it's basically sorcery with a user interface.",
      "Login to transform from 'regular building professional' to 'building assessment wizard'.",
      "Your password unlocks the ability to finish a week's work before your coffee gets cold.",
      "Sign in to discover why manual measurements are going extinct faster than dinosaurs.",
      "Login to join the elite club of people who laugh at the phrase 'it'll take all day'.",
      "Enter your credentials to activate your building whisperer abilities.",
      "Sign in to find out why clipboards are organizing a protest against us.",
      "Login to discover the real reason your colleagues think you've cloned yourself.",
      "Your invitation to building assessment mastery is waiting right behind this sign-in. RSVP with a password.",
  };
  return kTaglines;
}

LoginScreen::LoginScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  set_name("login_screen");
  SharedLoginScreenConfig config;
  config.taglines = taglines();
  // The second size is six tenths of the height in integer arithmetic, rounded down: a height of
  // 48 gives 288 / 10 = 28.
  config.logoBuilder = [](int height) { return makeAuthLogo(height, height * 6 / 10); };
  config.onAuthenticated = [](Gtk::Widget& context) { platform::Navigator::of(context).go(kDashboardLocation); };
  config.privacyPolicyUrl = Config::webAppUrl() + "/privacy";
  config.signInTitle = "Welcome back";
  config.signInSubtitle = "Sign in to your account to continue your supernatural building assessment journey";
  config.signUpTitle = "Create your account";
  config.signUpSubtitle = "Join the building assessment revolution.";
  config.brandGradient = BrandPanel::signInGradient();
  config.showSignUp = !Config::isTest();
  config.signUpBuilder = [](const AuthenticatorState& state) -> Gtk::Widget* {
    // The step changer is copied because the form calls it after this builder has returned;
    // capturing the `state` reference instead would tie the form to an object that need only live
    // for this call. The e-mail the form reports is ignored, and both callbacks lead to the
    // sign-in step.
    auto change = state.changeStep;
    return Gtk::make_managed<CustomSignUpForm>([change](const std::string&) { change(AuthenticatorStep::signIn); },
                                               [change] { change(AuthenticatorStep::signIn); });
  };
  config.confirmSignUpBuilder = [](const AuthenticatorState& state) -> Gtk::Widget* {
    auto change = state.changeStep;
    return Gtk::make_managed<CustomConfirmSignUpForm>(
        state.username, [change] { change(AuthenticatorStep::signIn); },
        [change] { change(AuthenticatorStep::signUp); });
  };
  config.authenticatedBuilder = [this] { return buildAuthenticatedChild(); };
  // The token goes along with the raw pointer so that the coroutine can tell, after its wait,
  // whether this screen may still be touched.
  config.onEnvironmentChanged = [this](std::optional<ConfigEnvironment> environment) {
    return switchEnvironment(scope_.token(), this, environment);
  };
  auto* screen = Gtk::make_managed<SharedLoginScreen>(container_, std::move(config));
  pack_start(*screen, true, true);
  show_all();
}

namespace {

// The first overlay at or below `widget`: the root view's toast host once the view tree has been mounted again.
GtkWidget* firstOverlayIn(GtkWidget* widget) {
  // The search is depth first and tests a widget before its children, so an outer overlay is found
  // ahead of one nested in it. A widget that is neither an overlay nor a container ends its branch
  // with null.
  if (GTK_IS_OVERLAY(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  // GTK hands over the list but not the widgets in it: the list must be freed, the children must
  // not be unreferenced. The loop ends at the first hit and still reaches the free.
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child && !found; child = child->next) {
    found = firstOverlayIn(GTK_WIDGET(child->data));
  }
  g_list_free(children);
  return found;
}

}  // namespace

// The switch mounts a new view tree in this window, which replaces this screen; the outcome is then told on the new
// tree, as long as the window is still there. So the switch is the application's work, not this screen's: it runs on
// when the screen goes, and only the telling looks at `owner`.
platform::Future<void> LoginScreen::switchEnvironment(platform::CancellationToken owner, LoginScreen* self,
                                                      std::optional<ConfigEnvironment> environment) {
  const std::string name = environment ? std::string(environment->label()) : "Default";
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(self->gobj()));
  // The extra reference keeps the window's memory valid across the wait, even if the window is
  // closed meanwhile. For a screen that is not inside a window the toplevel is some other widget;
  // `window` is then empty and no toast is shown.
  const std::shared_ptr<GtkWidget> window(GTK_IS_WINDOW(toplevel) ? GTK_WIDGET(g_object_ref(toplevel)) : nullptr,
                                          [](GtkWidget* held) {
                                            if (held) g_object_unref(held);
                                          });
  // Finds the widget to show a toast on, and has to be called after the wait because the tree may
  // have changed by then. The token is tested before `self` is used, as the pointer may dangle
  // once the screen is gone. A screen that is alive but no longer in this window is passed over
  // for the first overlay in the window's present tree.
  auto anchor = [owner, self, window]() -> Gtk::Widget* {
    if (!window || gtk_widget_in_destruction(window.get())) return nullptr;
    if (!owner.isCancelled() && gtk_widget_get_toplevel(GTK_WIDGET(self->gobj())) == window.get()) return self;
    GtkWidget* overlay = firstOverlayIn(window.get());
    return overlay ? Glib::wrap(overlay) : nullptr;
  };
  try {
    platform::Future<void> switching = switchBackendEnvironmentRuntime();
    co_await switching;
  } catch (const std::exception& error) {
    if (Gtk::Widget* context = anchor()) {
      showErrorToast(*context, std::string("Failed to switch backend environment: ") + error.what());
    }
    // While the screen lives, the failure is also passed on through the future, in addition to the
    // toast. Once the screen is gone, it ends here.
    if (owner.isCancelled()) co_return;
    throw;
  }
  if (Gtk::Widget* context = anchor()) {
    showInfoToast(*context, "Backend environment set to " + name + ". Cognito and API endpoints switched.");
  }
}

// Rebuilds the content of one view for each state the provider delivers. Loading is tested first,
// so a state that is loading and still carries a user shows the progress page and does not
// navigate. An error, or no user at all, leaves the view empty.
Gtk::Widget* LoginScreen::buildAuthenticatedChild() {
  auto* view = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  view->set_name("login_authenticated");
  platform::bindProvider(
      *view, container_, authControllerProvider,
      [this, view](const platform::AsyncValue<std::shared_ptr<User>>& state) {
        discardChildren(*view);
        const std::shared_ptr<User>* user = state.value();
        if (state.isLoading()) {
          view->pack_start(*makeProgressPage("Loading your account...", "login_loading"), true, true);
        } else if (user && *user && !state.hasError()) {
          view->pack_start(*makeProgressPage("Welcome! Taking you to dashboard...", "login_welcome"), true, true);
          // Further states with a user may follow the first; while the timer is pending they
          // redraw the welcome page but start no second navigation.
          if (!fallback_.isActive()) startNavigation();
        } else if (state.hasError()) {
          logWarning("Auth state has error: " + state.error()->message());
        }
        view->show_all();
      });
  return view;
}

// The route table's own redirect normally moves a signed-in user on first; these two only act while this screen
// is still the page on show.
void LoginScreen::startNavigation() {
  // The jump is deferred because this runs inside the provider's listener, which still calls
  // show_all() on its view afterwards; navigating at once could remove that view under it. A
  // failure is logged rather than thrown, and the timer below still gets its turn.
  platform::runAfterFrame(scope_, [this] {
    try {
      logInfo("Auth fully ready - navigating directly to dashboard (CDN fix)");
      platform::Navigator::of(*this).go(kDashboardLocation);
    } catch (const std::exception& error) {
      logError(std::string("Direct navigation failed: ") + error.what());
    }
  });
  fallback_ = platform::Clock::current().timer(kFallback, [this] {
    try {
      const platform::Navigator navigator = platform::Navigator::of(*this);
      // If the first attempt or a redirect has already moved the user on, the path differs and the
      // timer does nothing, so it cannot pull the user back from another page.
      if (platform::Location::parse(navigator.location()).path == kLoginLocation) {
        logInfo("Fallback timer triggered - forcing navigation to dashboard (CDN safety net)");
        navigator.go(kDashboardLocation);
      }
    } catch (const std::exception& error) {
      logWarning(std::string("Fallback timer navigation failed (likely disposed): ") + error.what());
    }
  });
}

}  // namespace tessarel
