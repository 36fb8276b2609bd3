#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/config/config_environment.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The view of "/login": the sign-in screen with the application's taglines, texts, sign-up and confirmation forms
// (no sign-up in the test environment), the backend switch, and an authenticated view that waits for the account
// and carries the user on to "/dashboard", with a 2 s fallback while the location is still "/login". `container`
// must outlive it. Main loop only. Named "login_screen".
class LoginScreen : public Gtk::Box {
 public:
  static constexpr std::chrono::seconds kFallback{2};

  explicit LoginScreen(platform::ProviderContainer& container);

  [[nodiscard]] static const std::vector<std::string>& taglines();
  [[nodiscard]] bool fallbackPending() const { return fallback_.isActive(); }

 private:
  [[nodiscard]] static platform::Future<void> switchEnvironment(platform::CancellationToken owner, LoginScreen* self,
                                                                std::optional<ConfigEnvironment> environment);
  [[nodiscard]] Gtk::Widget* buildAuthenticatedChild();
  void startNavigation();

  platform::ProviderContainer& container_;
  platform::Timer fallback_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
