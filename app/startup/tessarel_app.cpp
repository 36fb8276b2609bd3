/*
 * Shows the root widget of one provider container and keeps it in step with the router, the
 * sign-in, the theme and the window. The constructor binds the providers and waits for the first
 * draw, after which the session is restored. Window events are reduced to an iconified and a
 * focused flag, which drive the lifecycle steps; reaching the resumed state reapplies the theme
 * and may change the route. Asynchronous work is spawned on lifetime_, and steps that may run late
 * first check the container for disposal or a token for cancellation.
 */
#include "app/startup/tessarel_app.h"

#include <glibmm/miscutils.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <exception>
#include <string>
#include <utility>

#include "app/core/analytics_service.h"
#include "app/core/auth_controller.h"
#include "app/core/cognito_auth_client.h"
#include "app/core/route_paths.h"
#include "app/routes/route_table.h"
#include "app/services/api/account_data_api.h"
#include "app/services/platform/app_lifecycle_observer.h"
#include "app/services/records/voice_recording_provider.h"
#include "app/widgets/layouts/shell_layout.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/chat/global_chat_overlay.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

using platform::Future;

namespace {

const char* tessarelAppFlag(bool value) { return value ? "true" : "false"; }

// Null both when the state has no value and when its value is a null user, so callers cannot tell
// loading from signed out. The pointer is borrowed from the state and must not be kept.
const User* signedInUser(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  const std::shared_ptr<User>* user = state.value();
  return user ? user->get() : nullptr;
}

}  // namespace

TessarelApp::TessarelApp(platform::ProviderContainer& container) : container_(container) {
  set_name("app_root");
  // Once per process: GLib warns when the name is set again, and a backend switch mounts a new root.
  static const bool named = (Glib::set_application_name(kTitle), true);
  (void)named;
  // mountRouter packs its view into this box, so the box is made before the router is bound.
  scope_ = Gtk::make_managed<UserCurrencyScope>();
  add(*scope_);
  bindUserCurrencyScope(*scope_, container_, authControllerProvider, &signedInUser);
  installToastHost(*this, {.width = 400, .animation = std::chrono::milliseconds(300)});
  show_all();

  platform::bindProvider(*this, container_, authRouterProvider,
                         [this](const std::shared_ptr<platform::Router>& router) { mountRouter(router); });
  platform::bindProvider(*this, container_, authControllerProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>& auth) { authChanged(auth); });
  platform::bindProvider(*this, container_, themeControllerProvider,
                         [this](const platform::AsyncValue<ThemeSettings>&) { requestTheme(); });
  platform::bindProvider(*this, container_, uIPreferencesControllerProvider,
                         [this](const platform::AsyncValue<AppUIPreferences>&) { requestTheme(); });
  if (const Glib::RefPtr<Gtk::Settings> desktop = Gtk::Settings::get_default()) {
    darkPreference_ =
        desktop->property_gtk_application_prefer_dark_theme().signal_changed().connect([this] { requestTheme(); });
    desktopTheme_ = desktop->property_gtk_theme_name().signal_changed().connect([this] { requestTheme(); });
  }

  // The session is wired once the first frame is on screen: the draw handler only schedules it.
  firstDraw_ = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        // Disconnected so that later draws do not schedule the session again; returning false lets
        // the normal drawing go on.
        firstDraw_.disconnect();
        platform::runLater(lifetime_, [this] { startSession(); });
        return false;
      },
      false);
  // The widget is not in a window yet while it is constructed, so the window is picked up when the
  // hierarchy changes.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { followWindow(); });
}

TessarelApp::~TessarelApp() {
  // A pending tick callback captures this widget. The id is 0 once it has run, and gobj() is null
  // when the GTK object has already gone.
  if (themeTick_ && gobj()) remove_tick_callback(themeTick_);
  firstDraw_.disconnect();
  // The desktop settings and the window can outlive this widget, for instance across a backend
  // switch, and the handlers connected to them capture it.
  darkPreference_.disconnect();
  desktopTheme_.disconnect();
  windowState_.disconnect();
  focusIn_.disconnect();
  focusOut_.disconnect();
}

// The first router builds the view and the chat overlay around it; a later router is only swapped
// into the existing view, so the widgets stay in place.
void TessarelApp::mountRouter(const std::shared_ptr<platform::Router>& router) {
  if (routerView_) {
    routerView_->setRouter(router);
    return;
  }
  routerView_ = Gtk::make_managed<platform::RouterView>(router);
  routerView_->set_name("app_router_view");
  routerView_->set_vexpand(true);
  routerView_->set_hexpand(true);
  // The pages under the one chat panel of the screens that have no shell to host it.
  auto* chat = Gtk::make_managed<GlobalChatOverlay>(container_, bundleAssetPath(""));
  chat->setContent(*routerView_);
  scope_->pack_start(*chat, Gtk::PACK_EXPAND_WIDGET);
  chat->show();
  routerView_->show();
}

// Until the first frame the theme waits for that frame's update, before its layout: the settings and the
// preferences usually arrive by then, so the sheet is built and loaded once instead of once while they load and again
// when they arrive.
void TessarelApp::requestTheme() {
  if (themedOnce_) {
    applyTheme();
    return;
  }
  // Three requests before the first frame leave one callback and therefore one applyTheme call.
  if (themeTick_) return;
  themeTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Returning false removes the callback, so the id is cleared here; otherwise the destructor
    // would remove one that no longer exists.
    themeTick_ = 0;
    themedOnce_ = true;
    applyTheme();
    return false;
  });
}

// The theme mode falls back to the system's while its settings load; the preferences to the builder's defaults.
void TessarelApp::applyTheme() {
  if (container_.isDisposed()) return;
  const platform::AsyncValue<ThemeSettings>& settings = container_.read(themeControllerProvider);
  const platform::AsyncValue<AppUIPreferences>& preferences = container_.read(uIPreferencesControllerProvider);
  const ThemeMode mode = settings.value() ? settings.value()->themeMode : ThemeMode::system;
  (void)ThemeStyleProvider::applyToScreen(
      appThemeInputs(preferences.value(), brightnessOf(mode, ThemeStyleProvider::systemBrightness())));
}

void TessarelApp::followWindow() {
  // Outside a window get_toplevel() gives the topmost widget, so the cast yields null and the
  // widget follows no window.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // A hierarchy change within the same window must not connect the handlers a second time.
  if (window == window_) return;
  windowState_.disconnect();
  focusIn_.disconnect();
  focusOut_.disconnect();
  window_ = window;
  if (!window_) return;
  // An unrealized window has no surface yet and counts as not iconified.
  const Glib::RefPtr<Gdk::Window> surface = window_->get_window();
  iconified_ = surface && (surface->get_state() & Gdk::WINDOW_STATE_ICONIFIED);
  focused_ = window_->has_toplevel_focus();
  // Set directly and not through didChangeAppLifecycleState, so the state a window starts in is
  // neither logged nor sent to the observers.
  lifecycle_ = lifecycleStateOfWindow(iconified_, focused_);
  windowState_ = window_->signal_window_state_event().connect(
      [this](GdkEventWindowState* event) {
        // Only the iconified bit is taken from this event, and the last known focus goes with it;
        // the focus handlers do the reverse. Returning false passes the event on.
        windowChanged((event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0, focused_);
        return false;
      },
      false);
  focusIn_ = window_->signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        windowChanged(iconified_, true);
        return false;
      },
      false);
  focusOut_ = window_->signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        windowChanged(iconified_, false);
        return false;
      },
      false);
}

void TessarelApp::windowChanged(bool iconified, bool focused) {
  iconified_ = iconified;
  focused_ = focused;
  // The steps are worked out once, from the state held before this event. Each one then gets the
  // full handling, so the observers also hear of the states in between.
  for (AppLifecycleState step : lifecycleSteps(lifecycle_, lifecycleStateOfWindow(iconified, focused))) {
    didChangeAppLifecycleState(step);
  }
}

void TessarelApp::didChangeAppLifecycleState(AppLifecycleState state) {
  lifecycle_ = state;
  const std::int64_t now = platform::Clock::current().wallMillis();
  std::optional<std::int64_t> backgrounded;
  // Read before backgroundedAt_ may be overwritten below. Hidden at 1000 and resumed at 4500 gives
  // 3500 ms; before the first paused or hidden state there is no span to log.
  if (backgroundedAt_) backgrounded = now - *backgroundedAt_;
  std::string line = "[Lifecycle] " + std::string(appLifecycleStateName(state)) + " at " +
                     formatDateTimeAsHeld(DateTime::fromMicrosecondsSinceEpoch(now * 1000, false));
  if (backgrounded) line += " (backgrounded " + std::to_string(*backgrounded) + "ms)";
  logInfo(line);
  if (state == AppLifecycleState::paused || state == AppLifecycleState::hidden) backgroundedAt_ = now;
  // Runs before the observers are notified, so the theme and route have been dealt with when they
  // hear of the resume.
  if (state == AppLifecycleState::resumed) handleResume(backgrounded);
  AppLifecycleObservers::notify(state);
}

// Each sign-in delivers the recordings left on this device.
void TessarelApp::authChanged(const platform::AsyncValue<std::shared_ptr<User>>& auth) {
  const User* user = signedInUser(auth);
  const bool signedIn = user != nullptr;
  // Fires only on the change from no user to a user: a new value for someone already signed in
  // does not drain again. A state without a user resets the flag, so the next user counts as a new
  // sign-in.
  if (signedIn && !signedIn_) platform::spawn(lifetime_, drainRecordings(&container_));
  signedIn_ = signedIn;
}

Future<void> TessarelApp::drainRecordings(platform::ProviderContainer* container) {
  if (container->isDisposed()) co_return;
  Future<std::shared_ptr<VoiceRecordingNotifier>> making = container->future(voiceRecordingProvider);
  // The shared pointer keeps the notifier alive through the upload wait, even if the container
  // drops it meanwhile.
  const std::shared_ptr<VoiceRecordingNotifier> recording = co_await making;
  Future<void> draining = recording->drainPendingUploads();
  co_await draining;
}

void TessarelApp::handleResume(std::optional<std::int64_t> backgroundedMillis) {
  if (container_.isDisposed()) return;
  const platform::AsyncValue<std::shared_ptr<User>>& auth = container_.read(authControllerProvider);
  const platform::AsyncValue<ThemeSettings>& theme = container_.read(themeControllerProvider);
  const platform::AsyncValue<AppUIPreferences>& preferences = container_.read(uIPreferencesControllerProvider);
  const std::shared_ptr<platform::Router> router = container_.read(authRouterProvider)->current();
  const std::string location = router->location();
  // "/a?b=1#c" becomes "/a", which keeps the query and fragment out of the log and the comparisons
  // below. Without either mark find_first_of gives npos and the whole location is kept.
  const std::string path = location.substr(0, location.find_first_of("?#"));
  // A backgrounded value of -1 means that no earlier paused or hidden time is known.
  logInfo("[Lifecycle] resumed: route=\"" + path + "\" auth(hasValue=" + tessarelAppFlag(auth.hasValue()) +
          ",loading=" + tessarelAppFlag(auth.isLoading()) + ",error=" + tessarelAppFlag(auth.hasError()) +
          ") theme(hasValue=" + tessarelAppFlag(theme.hasValue()) + ",loading=" + tessarelAppFlag(theme.isLoading()) +
          ") prefs(hasValue=" + tessarelAppFlag(preferences.hasValue()) +
          ",loading=" + tessarelAppFlag(preferences.isLoading()) +
          ") backgrounded=" + std::to_string(backgroundedMillis.value_or(-1)) + "ms");
  // Calls applyTheme directly, so a resume does not wait for the first-frame callback as
  // requestTheme may.
  if (get_parent()) {
    applyTheme();
    queue_draw();
  }
  // Also true for a location such as "?x=1". The return keeps the recording redirect below from
  // following this one in the same resume.
  if (path.empty()) {
    logWarning(kResumedWithoutRouteLog);
    router->go(kRootLocation);
    return;
  }
  // A running or paused recording is where the user left off.
  const VoiceRecordingStatus recording = container_.read(voiceRecordingStateProvider).status;
  // The path test avoids navigating to the page already shown, and without a signed-in user the
  // route is left alone.
  if (signedInUser(auth) && path != kVoiceRecordingLocation &&
      (recording == VoiceRecordingStatus::recording || recording == VoiceRecordingStatus::paused)) {
    router->go(kVoiceRecordingLocation);
  }
}

void TessarelApp::startSession() {
  // The flag is set before any work starts, so a second call returns here.
  if (started_ || container_.isDisposed()) return;
  started_ = true;
  logInfo(kAppInitializingLog, {{"widget", "TessarelApp"}, {"platform", "native"}});
  AuthController& controller = container_.notifier(authControllerProvider);
  // The listener and the login callback are in place before the restore is spawned, so sign-in
  // events raised while it runs can already be handled.
  controller.setupAuthListener();
  platform::ProviderContainer* container = &container_;
  // A root mounted later sets its own; the controller may keep this one after this root went.
  controller.setLoginTrackingCallback([this, container, owner = lifetime_.token()] {
    // The callback holds its own token, which can be asked after the widget has gone; `this` and
    // lifetime_ are touched only when it is not cancelled.
    if (!owner.isCancelled()) platform::spawn(lifetime_, trackLogin(container));
  });
  platform::spawn(lifetime_, restoreSession(lifetime_.token(), container));
  // A stored session's restore mostly waits on the keyring and the backend: the loop makes what the shell's first
  // frame needs meanwhile.
  prepareShellFirstFrame(lifetime_);
}

Future<void> TessarelApp::restoreSession(platform::CancellationToken owner, platform::ProviderContainer* container) {
  Future<void> restoring = container->notifier(authControllerProvider).initializeFromSession();
  co_await restoring;
  // The token is a by-value parameter and lives in the coroutine, so this check after the wait
  // does not touch the widget.
  if (owner.isCancelled()) co_return;
  logInfo(kAppInitializedLog);
}

// After a sign-in event that ended with a loaded user. The container is read only before the first wait: a backend
// switch may dispose it meanwhile.
Future<void> TessarelApp::trackLogin(platform::ProviderContainer* container) {
  if (container->isDisposed()) co_return;
  const std::shared_ptr<User> user = container->notifier(authControllerProvider).currentUser();
  const std::optional<std::string> cognitoId = user ? user->cognitoId : std::nullopt;
  // Stays empty without a user; the return further down keeps it from being awaited then.
  Future<std::shared_ptr<HttpClientWrapper>> connecting;
  if (user) connecting = container->future(httpClientProvider);
  // Tracked even without a Cognito id, while setUserId is called only with one.
  Future<void> tracking = AnalyticsService::instance().trackLogin(cognitoId);
  co_await tracking;
  if (cognitoId) {
    Future<void> identifying = AnalyticsService::instance().setUserId(cognitoId);
    co_await identifying;
  }
  if (!user) co_return;
  // The future is passed as a parameter because the coroutine keeps its parameters. A capture
  // would live in the lambda object, a temporary that is gone after this statement while the
  // coroutine may still be waiting.
  Future<void> saving = [](Future<std::shared_ptr<HttpClientWrapper>> connecting) -> Future<void> {
    const std::shared_ptr<HttpClientWrapper> client = co_await connecting;
    Future<Activity> recording = AccountDataApi(client).createActivity(
        Json{{"action", "USER_LOGGED_IN"},
             {"description", std::string("User logged in via ") + CognitoAuthClient::kLibraryName}});
    co_await recording;
    logInfo("Login activity saved through Go API");
  }(std::move(connecting));
  // Takes the failure as a value, cancellation included, so a cancelled save ends without an error
  // line. Other failures, from the connection or from the request, are logged and go no further.
  const std::exception_ptr failure = co_await platform::failureOf(saving, platform::Cancellation::returned);
  if (platform::isCancellation(failure)) co_return;
  if (failure) logError("Failed to save login activity through Go API: " + describeException(failure).text);
}

}  // namespace tessarel
