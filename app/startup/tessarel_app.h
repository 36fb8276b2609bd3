#pragma once

#include <gtkmm/overlay.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "app/services/platform/app_lifecycle_state.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Window;
}

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kResumedWithoutRouteLog = "[Lifecycle] resumed with empty route — routing to /";
inline constexpr const char* kAppInitializedLog = "Application initialized successfully";
inline constexpr const char* kAppInitializingLog = "Application initializing";

namespace platform {
class Router;
class RouterView;
}  // namespace platform
class UserCurrencyScope;
class User;

// The root view that start-up mounts on a root container (a backend switch mounts a new one on a new container):
// the router's pages of authRouterProvider inside the signed-in user's currency scope, the toast host over them, and
// the theme of the stored preferences on the whole screen, swapped whenever the theme mode, the preferences or (in the
// system mode) the desktop's light or dark choice change.
//
// Once its first frame has been drawn it wires the session of its container: the auth-event listener, the login
// tracking and the restore of a stored session, so that nothing of the session runs before the first frame. It
// follows its window (iconified, focused or not) as the application's lifecycle, logs every change, and on resume
// sends an empty route to "/". Main loop only; the container must outlive the view.
class TessarelApp : public Gtk::Overlay {
 public:
  // The application's name, as the desktop's application switcher shows it.
  static constexpr const char* kTitle = "Tessarel";

  explicit TessarelApp(platform::ProviderContainer& container);
  ~TessarelApp() override;

  // Called with every lifecycle state the window passes through; logs it and handles a resume.
  void didChangeAppLifecycleState(AppLifecycleState state);

  // The state the window was last seen in.
  [[nodiscard]] AppLifecycleState lifecycleState() const { return lifecycle_; }

 private:
  void mountRouter(const std::shared_ptr<platform::Router>& router);
  void requestTheme();
  void applyTheme();
  void followWindow();
  void windowChanged(bool iconified, bool focused);
  void handleResume(std::optional<std::int64_t> backgroundedMillis);
  void authChanged(const platform::AsyncValue<std::shared_ptr<User>>& auth);
  [[nodiscard]] static platform::Future<void> drainRecordings(platform::ProviderContainer* container);

  void startSession();
  [[nodiscard]] static platform::Future<void> restoreSession(platform::CancellationToken owner,
                                                             platform::ProviderContainer* container);
  [[nodiscard]] static platform::Future<void> trackLogin(platform::ProviderContainer* container);

  platform::ProviderContainer& container_;
  UserCurrencyScope* scope_ = nullptr;
  platform::RouterView* routerView_ = nullptr;
  sigc::connection firstDraw_;
  bool started_ = false;
  bool signedIn_ = false;
  // The first theme, applied by the first frame.
  guint themeTick_ = 0;
  bool themedOnce_ = false;

  // The desktop's light or dark choice, which the system theme mode follows.
  sigc::connection darkPreference_;
  sigc::connection desktopTheme_;

  // The window followed, and what it was last seen as.
  Gtk::Window* window_ = nullptr;
  sigc::connection windowState_;
  sigc::connection focusIn_;
  sigc::connection focusOut_;
  bool iconified_ = false;
  bool focused_ = false;
  AppLifecycleState lifecycle_ = AppLifecycleState::inactive;
  // Wall-clock milliseconds of the last pause or hide; none before the first.
  std::optional<std::int64_t> backgroundedAt_;
  platform::CancellationScope lifetime_;
};

}  // namespace tessarel
