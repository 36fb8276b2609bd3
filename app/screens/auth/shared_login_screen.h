#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/auth/authenticator.h"
#include "app/services/providers/backend_environment_notifier.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/config/config_environment.h"
#include "shared/src/theme/linear_gradient.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class BrandPanel;

// What a host gives the sign-in screen; builders that are null leave the screen's own view in place.
struct SharedLoginScreenConfig {
  std::vector<std::string> taglines;
  // The logo at a height.
  std::function<Gtk::Widget*(int height)> logoBuilder;
  // Called once by the default authenticated view when the user is loaded.
  std::function<void(Gtk::Widget& context)> onAuthenticated;
  std::string privacyPolicyUrl;
  std::string signInTitle = "Sign in";
  std::string signInSubtitle;
  std::string signUpTitle = "Create your account";
  std::string signUpSubtitle;
  // None: the preset sunsetGlow.
  std::optional<LinearGradient> brandGradient;
  bool showSignUp = true;
  std::function<Gtk::Widget*(const AuthenticatorState& state)> signUpBuilder;
  std::function<Gtk::Widget*(const AuthenticatorState& state)> confirmSignUpBuilder;
  std::function<Gtk::Widget*()> authenticatedBuilder;
  // Run after the user picks a backend environment (none for "Default").
  std::function<platform::Future<void>(std::optional<ConfigEnvironment> environment)> onEnvironmentChanged;
};

// The configurable sign-in screen: the sign-in component, one view per step in a desktop (900 px and wider, with
// the brand panel of rotating taglines) or mobile layout, the footer with the privacy link, the version and the
// backend environment selector that ten taps on the version reveal, and the switching page while a backend switch
// runs. Reads the auth state from `container`, which must outlive it. Main loop only; timers stop and work that
// ends later changes nothing once it is destroyed. Named "shared_login_screen".
class SharedLoginScreen : public Gtk::Box {
 public:
  static constexpr std::chrono::seconds kTaglinePeriod{5};
  static constexpr int kDesktopWidth = 900;

  SharedLoginScreen(platform::ProviderContainer& container, SharedLoginScreenConfig config);
  ~SharedLoginScreen() override;

  [[nodiscard]] std::size_t taglineIndex() const { return taglineIndex_; }
  [[nodiscard]] int restartCounter() const { return environment_.restarts; }
  [[nodiscard]] bool switching() const { return environment_.switching; }
  [[nodiscard]] Authenticator* authenticator() const { return authenticator_; }

 private:
  class Scaffold;
  friend class Scaffold;

  // Completes once the pending frame is drawn; fails with BrokenPromiseError when `scope` goes first.
  [[nodiscard]] static platform::Future<void> afterFrame(const platform::CancellationScope& scope);

  void startTaglineRotation();
  void loadAppVersion();
  void rebuild();
  [[nodiscard]] Gtk::Widget* buildStep(const AuthenticatorState& state);
  [[nodiscard]] Gtk::Widget* scaffold(const std::string& title, const std::string& subtitle, Gtk::Widget* form);
  void refillFooter();
  [[nodiscard]] Gtk::Widget* buildEnvironmentSelector(int footerSize);
  [[nodiscard]] Gtk::Widget* defaultAuthenticatedView();
  void showEnvironment(const BackendEnvironmentState& next);
  void openPrivacyPolicy();

  platform::ProviderContainer& container_;
  SharedLoginScreenConfig config_;
  std::size_t taglineIndex_ = 0;
  platform::Timer taglineTimer_;
  std::string appVersion_;
  // The backend environment as this screen shows it.
  BackendEnvironmentState environment_;
  Gtk::Widget* body_ = nullptr;
  Authenticator* authenticator_ = nullptr;
  // The brand panel and footer of the step on show, if it has them.
  BrandPanel* brandPanel_ = nullptr;
  Gtk::Box* footer_ = nullptr;
  int footerTextSize_ = 12;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
