#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/mailbox/widgets/mailbox_config.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// A mailbox notice as the application's toast of the same kind; nothing once `context` is in no window.
void showTessarelMailboxToast(Gtk::Widget& context, MailboxToastLevel level, const std::string& message);
// The end of a send as a modal alert ("mailbox_delivery_alert"): "Message not sent" for an error, else "Message
// sent", the text, and "OK" ("mailbox_delivery_alert_ok"). Completes when it closes, at once when `context` is in no
// window. Main loop only.
[[nodiscard]] platform::Future<void> showTessarelMailboxDeliveryAlert(Gtk::Widget& context, MailboxToastLevel level,
                                                                      std::string message);

// "/settings/email": "Email is in alpha. We welcome bug reports." over the mailbox, opened at `alias` (the route's
// "alias" query) and given the application's callbacks: its toasts and delivery alert, the e-mail settings pushed on
// top, and for a message linked to an assessment the chip "Assessment" and "Open assessment". The callbacks that
// outlive the screen (a delivery ends after it went) do nothing then. Main loop only. Named "email_inbox_screen".
class EmailInboxScreen : public Gtk::Box {
 public:
  EmailInboxScreen(platform::ProviderContainer& container, std::optional<std::string> alias);
  ~EmailInboxScreen() override;

 private:
  // Set while the screen lives, for the callbacks.
  std::shared_ptr<EmailInboxScreen*> self_;
};

}  // namespace tessarel
