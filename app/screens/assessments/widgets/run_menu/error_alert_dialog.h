#pragma once

#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ErrorAlertOptions {
  std::string title;
  std::string message;
  // The card is "<name>", its parts "<name>_title", "<name>_message" and "<name>_ok".
  std::string name = "error_alert_dialog";
};

// An alert over `context` as an overlay dialog with large rounded corners: the error icon (28 px, error colour), 12
// px, the title at 20 px bold; the message at 16 px; one "OK" that closes it. Completes when it is closed; at once,
// showing nothing, without an overlay above `context`. Main loop only.
[[nodiscard]] platform::Future<void> showErrorAlertDialog(Gtk::Widget& context, ErrorAlertOptions options);

}  // namespace tessarel
