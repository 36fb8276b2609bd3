#pragma once

#include <functional>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace tessarel {

inline constexpr const char* kSignOutFailedPrefix = "Failed to sign out: ";

// Signs out of the cloud identity client, then runs the authentication controller's local clean-up. Fails with the
// first step's error; nothing is undone then. The container must outlive the call.
[[nodiscard]] platform::Future<void> signOutOfApplication(platform::ProviderContainer& container);

// The sign-out of the account menu and the drawer: signOutOfApplication, then, only while `context` still exists,
// `beforeLeaving` and a go to "/login", or on failure `beforeLeaving` and the error toast "Failed to sign out: "
// followed by the error's text. Main loop only.
void signOutFrom(Gtk::Widget& context, platform::ProviderContainer& container,
                 std::function<void()> beforeLeaving = {});

}  // namespace tessarel
