#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/config/config_environment.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The module's own "/login" (stand-alone only): the application's shared sign-in screen with the module's logo
// (its icon, else the word "CADIX"), texts and fifteen taglines, on to "/projects" once signed in. A chosen backend
// environment goes to the module's runtime switcher, whose failure is toasted and passed on. Named
// "LoginScreen". Main loop only; the container outlives the screen.
class LoginScreen : public Gtk::Box {
 public:
  explicit LoginScreen(tessarel::platform::ProviderContainer& container);

  [[nodiscard]] static const std::vector<std::string>& taglines();
  // Where the module keeps its icon in the bundle.
  [[nodiscard]] static std::string iconPath();

 private:
  [[nodiscard]] static tessarel::platform::Future<void> switchEnvironment(
      tessarel::platform::CancellationToken owner, LoginScreen* self,
      std::optional<tessarel::ConfigEnvironment> environment);

  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
