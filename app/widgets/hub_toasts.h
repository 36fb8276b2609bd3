#pragma once

#include <string>

#include "app/widgets/context_extensions.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// The hub's own toasts on a view. Until the hub shell brings its own, the application's.
inline void showHubInfoToast(Gtk::Widget& context, const std::string& message) { showInfoToast(context, message); }
inline void showHubSuccessToast(Gtk::Widget& context, const std::string& message) {
  showSuccessToast(context, message);
}
inline void showHubWarningToast(Gtk::Widget& context, const std::string& message) {
  showWarningToast(context, message);
}
inline void showHubErrorToast(Gtk::Widget& context, const std::string& message) { showErrorToast(context, message); }

}  // namespace tessarel
