/*
 * Shows the sign-in state as text and starts the session after the first draw. The constructor
 * binds the label to the auth state; the first draw posts startSession to the main loop, which
 * wires the auth listener and the login callback and then restores the stored session. Work that
 * may finish late holds a weak reference to alive_ or just the container, not the widget.
 */
#include "app/core/startup/session_state_root.h"

#include <exception>
#include <utility>

#include "app/core/analytics_service.h"
#include "app/core/auth_controller.h"
#include "app/core/cognito_auth_client.h"
#include "app/services/api/account_data_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/main_loop.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/activity.h"

namespace tessarel {

using platform::Future;

SessionStateRoot::SessionStateRoot(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("app_root");
  state_.set_name("sign_in_state");
  state_.set_vexpand(true);
  pack_start(state_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  platform::bindProvider(
      state_, container_, authControllerProvider,
      [this](const platform::AsyncValue<std::shared_ptr<User>>& state) { state_.set_text(stateText(state)); });
  // The session is wired once the first frame is on screen: the draw handler only schedules it.
  firstDraw_ = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        // Draw is emitted for every repaint, so the handler removes itself on the first one.
        firstDraw_.disconnect();
        // The posted call can run after the widget is destroyed; the expired reference then stops
        // it before this is used.
        std::weak_ptr<int> alive = alive_;
        platform::postToMainLoop([this, alive] {
          if (!alive.expired()) startSession();
        });
        // False lets the drawing go on to the other handlers.
        return false;
      },
      false);
}

SessionStateRoot::~SessionStateRoot() { firstDraw_.disconnect(); }

std::string SessionStateRoot::stateText(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  const std::shared_ptr<User>* user = state.value();
  // An error hides the account only when no user is held; with one, the next line still shows it,
  // even during a reload.
  if (state.hasError() && !(user && *user)) return "Could not load your account: " + state.error()->message();
  if (user && *user) return "Signed in as " + (*user)->email.value_or((*user)->id.value_or(""));
  if (state.isLoading()) return "Loading your account...";
  return "Signed out";
}

void SessionStateRoot::startSession() {
  if (started_ || container_.isDisposed()) return;
  started_ = true;
  logInfo("Application initializing", {{"widget", "SessionStateRoot"}, {"platform", "native"}});
  AuthController& controller = container_.notifier(authControllerProvider);
  // The listener and the callback are set before the restore begins, so sign-in events raised
  // during it find both in place.
  controller.setupAuthListener();
  platform::ProviderContainer* container = &container_;
  // Captures the container and not this, since the callback belongs to the controller and may be
  // called once the widget is gone.
  controller.setLoginTrackingCallback([container] { (void)trackLogin(container); });
  restoring_ = restoreSession(alive_, container);
}

Future<void> SessionStateRoot::restoreSession(std::weak_ptr<int> alive, platform::ProviderContainer* container) {
  Future<void> restoring = container->notifier(authControllerProvider).initializeFromSession();
  co_await restoring;
  // Past the wait the container is not touched, and a destroyed widget ends the work without the
  // log line.
  if (alive.expired()) co_return;
  logInfo("Application initialized successfully");
}

// After a sign-in event that ended with a loaded user. The container is read only before the first wait: a backend
// switch may dispose it meanwhile.
Future<void> SessionStateRoot::trackLogin(platform::ProviderContainer* container) {
  if (container->isDisposed()) co_return;
  const std::shared_ptr<User> user = container->notifier(authControllerProvider).currentUser();
  const std::optional<std::string> cognitoId = user ? user->cognitoId : std::nullopt;
  Future<std::shared_ptr<HttpClientWrapper>> connecting;
  // Requested before the first wait and awaited much later, so the container is not needed again
  // by then.
  if (user) connecting = container->future(httpClientProvider);
  Future<void> tracking = AnalyticsService::instance().trackLogin(cognitoId);
  co_await tracking;
  if (cognitoId) {
    Future<void> identifying = AnalyticsService::instance().setUserId(cognitoId);
    co_await identifying;
  }
  // Without a user, connecting was never given a future and must not be awaited.
  if (!user) co_return;
  std::exception_ptr failure;
  try {
    const std::shared_ptr<HttpClientWrapper> client = co_await connecting;
    Future<Activity> recording = AccountDataApi(client).createActivity(
        Json{{"action", "USER_LOGGED_IN"},
             {"description", std::string("User logged in via ") + CognitoAuthClient::kLibraryName}});
    co_await recording;
    logInfo("Login activity saved through Go API");
  } catch (const platform::CancelledError&) {
    // A cancelled request is not a failed one, so it leaves no error in the log.
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) logError("Failed to save login activity through Go API: " + describeException(failure).text);
}

}  // namespace tessarel
