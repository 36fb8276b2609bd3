#pragma once

#include <chrono>
#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

// The error handler's snack bar: the message on the theme's error colour with one "Dismiss" action, shown for 4 s
// (on Clock::current()) at the bottom of the nearest Gtk::Overlay around the view context, the view's snack-bar
// messenger. A new bar replaces the one shown there. Widget names: "api_error_snack_bar", its text
// "api_error_snack_bar_text" and its action "api_error_snack_bar_dismiss". Main loop only.
class ApiErrorSnackBar {
 public:
  static constexpr std::chrono::seconds kDisplayDuration{4};

  // False when no overlay is found around `viewContext`; nothing is shown then.
  static bool show(Gtk::Widget& viewContext, const std::string& message);
};

}  // namespace tessarel
