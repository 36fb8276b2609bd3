#pragma once

#include <functional>

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace tessarel {

inline constexpr const char* kSignOutFailedPrefix = "Failed to sign out: ";

// The sign-out of the account menu and the drawer: signOutEverywhere, then, only while `context` still exists,
// `beforeLeaving` and a go to "/login", or on failure `beforeLeaving` and the error toast "Failed to sign out: "
// followed by the error's text. Main loop only.
void signOutFrom(Gtk::Widget& context, platform::ProviderContainer& container,
                 std::function<void()> beforeLeaving = {});

}  // namespace tessarel
