#pragma once

#include <exception>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

inline constexpr const char* kNoSendFromAddress = "no_send_from_address";
inline constexpr const char* kSendFromSetupDefaultText =
    "Set up a general mailbox in Email settings, or connect your own mailbox, then send again.";

// The backend's "no mailbox to send from": an ApiError with that code, or that plain text.
[[nodiscard]] bool isNoSendFromAddressError(const std::exception_ptr& error);
[[nodiscard]] bool isNoSendFromAddressError(const std::string& error);

// What every screen that sends e-mail through the backend does first with a failed send: for the send-from error,
// the setup dialog with `message` (else the error's own message), true once it closed; false at once for any
// other error, which the caller reports its own way.
[[nodiscard]] platform::Future<bool> handleSendFromSetupError(Gtk::Widget& context, std::exception_ptr error,
                                                              std::optional<std::string> message = std::nullopt);
[[nodiscard]] platform::Future<bool> handleSendFromSetupError(Gtk::Widget& context, std::string error,
                                                              std::optional<std::string> message = std::nullopt);

// The dialog "No mailbox to send from" (named "send_from_setup_dialog") with the trimmed message, or the default
// text for none or blanks: "Not now" closes it, "Email settings" also pushes "/settings/email" while `context`
// still exists. Completes when it closes.
[[nodiscard]] platform::Future<void> showSendFromSetupDialog(Gtk::Widget& context,
                                                             std::optional<std::string> message = std::nullopt);

}  // namespace tessarel
