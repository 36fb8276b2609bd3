#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "shared/src/logging/log_level.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ToastOptions {
  // Its look (the current theme's toast tokens for the severity) and what is recorded of it.
  UserNotificationSeverity severity = UserNotificationSeverity::info;
  std::chrono::milliseconds duration = std::chrono::seconds(4);
  // A button that closes the toast at once; none shows no button.
  std::optional<std::string> actionLabel;
  // The toast's widget name; its text is "<name>_text" and its button "<name>_dismiss".
  std::string name = "toast";
  // Records the message through UserNotificationLogger under this source; none leaves the recording to the caller.
  std::optional<std::string> source;
};

// The one way a message is put on screen for a moment: a bar at the bottom of the nearest Gtk::Overlay around
// `context`, drawn by the current theme's sheet (style class "toast" and one per severity: "info", "success",
// "warning", "error"), that closes after `duration` on Clock::current() or on its button. A new toast of the same
// name replaces the one shown there. False when there is no overlay around `context`; nothing is shown or recorded
// then. Main loop only.
bool showToast(Gtk::Widget& context, const std::string& message, ToastOptions options = {});

}  // namespace tessarel
