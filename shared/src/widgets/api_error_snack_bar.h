#pragma once

#include <chrono>
#include <exception>
#include <string>
#include <string_view>

namespace Gtk {
class Widget;
}

namespace tessarel {

class ViewContext;

// The error handler's snack bar: an error toast (showToast) with one "Dismiss" action, shown for 4 s at the bottom of
// the nearest Gtk::Overlay around the view context, the view's snack-bar messenger. A new bar replaces the one shown
// there. The handler records what it shows, so the toast records nothing itself. Widget names: "api_error_snack_bar",
// its text "api_error_snack_bar_text" and its action "api_error_snack_bar_dismiss". Main loop only.
class ApiErrorSnackBar {
 public:
  static constexpr std::chrono::seconds kDisplayDuration{4};

  // False when no overlay is found around `viewContext`; nothing is shown then.
  static bool show(Gtk::Widget& viewContext, const std::string& message);

  // Makes the bar the central error handler's presenter; start-up calls it once, before the first view.
  static void install();
};

// The handler's view context of a widget, and back.
[[nodiscard]] ViewContext& viewContextOf(Gtk::Widget& widget);
[[nodiscard]] Gtk::Widget& widgetOf(ViewContext& context);

// The view's shortcut: record and show at once, not retryable.
struct CentralizedErrorHandlingContextExtension {
  static void handleError(Gtk::Widget& viewContext, const std::exception_ptr& error, std::string_view context) noexcept;
};

}  // namespace tessarel
