#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/theme/linear_gradient.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The two halves of the module.
enum class CadixModule { project, finance };

// The module's configuration for one mount, immutable. The host passes the base path "/cadix" and embedded true.
struct CadixConfig {
  using GradientBuilder =
      std::function<tessarel::LinearGradient(Gtk::Widget& context, tessarel::platform::ProviderContainer& container)>;
  using SignOut = std::function<void(Gtk::Widget& context, tessarel::platform::ProviderContainer& container)>;
  using HostView = std::function<Gtk::Widget*(tessarel::platform::ProviderContainer& container)>;

  // Empty, or a path that begins with "/" and does not end with one.
  std::string basePath;
  bool embedded = false;
  // The gradient of the user's appearance preferences; no module view reads it.
  GradientBuilder backgroundGradient;
  // The host's sign-out, which the stand-alone rail's "Sign out" runs; without one the rail offers none.
  SignOut signOut;
  // The host's own account tabs, which the stand-alone settings screen shows as they are: the user's details and
  // their security. A tab the host fills none for shows an empty page.
  HostView userSettings;
  HostView securitySettings;

  // The absolute route of a module path: the base path for "/" (or "/" with no base path), else the base path
  // followed directly by `path`.
  [[nodiscard]] std::string resolve(std::string_view path) const;
};

}  // namespace cadix
