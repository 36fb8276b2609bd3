#pragma once

namespace Gtk {
class Widget;
}

namespace tessarel {

// The page of the hosted sign-in callback while the sign-in completes (named "sign_in_loading_screen"): a
// spinner, 16 pixels, and "Completing sign-in...".
[[nodiscard]] Gtk::Widget* makeSignInLoadingScreen();

}  // namespace tessarel
