#pragma once

#include <chrono>
#include <string>

namespace Gtk {
class Widget;
}

// The module's context extensions on a view. Main loop only.
namespace cadix {

// Record the text under "cadix.toast" (the logger writes warnings and errors) and show it as the view's own message
// bar at the bottom of the nearest overlay, never in the application's toast list: flat in the palette's info
// (entry 14), success (entry 4) or warning (entry 13) colour, or the theme's error colour. Widget name
// "cadix_toast". Nothing is shown when the view is under no overlay.
void showInfoToast(Gtk::Widget& context, const std::string& message);
void showSuccessToast(Gtk::Widget& context, const std::string& message);
// The same, shown for `duration` instead of 4 s.
void showSuccessToast(Gtk::Widget& context, const std::string& message, std::chrono::milliseconds duration);
void showWarningToast(Gtk::Widget& context, const std::string& message);
void showErrorToast(Gtk::Widget& context, const std::string& message);
// The info bar for work under way ("Saving plan.pdf..."), with a spinner, shown for at most `duration`; the next
// message of the view replaces it.
void showProgressToast(Gtk::Widget& context, const std::string& message, std::chrono::milliseconds duration);
// Takes the view's message bar away at once, if one is shown.
void hideToast(Gtk::Widget& context);

// The window showing the view is narrower than 768.
[[nodiscard]] bool isMobile(const Gtk::Widget& context);

}  // namespace cadix
