#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/mailbox/widgets/mailbox_compose_prefill.h"
#include "shared/src/mailbox/widgets/mailbox_config.h"

namespace Gtk {
class Widget;
}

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

// The application's side of the mailbox around `host`: its toasts and delivery alert, and the e-mail settings
// ("/settings/email/preferences") pushed on top. A callback that runs after `host` went (a delivery ends later) does
// nothing. Main loop only.
[[nodiscard]] MailboxConfig buildTessarelMailboxConfig(Gtk::Widget& host, platform::ProviderContainer& container);

// The mailbox's composer over the window of `context`, prefilled, with the application's callbacks: it sends from
// the company's addresses and sending identities, the delivery running in the application's container after it
// closed. Completes with how it closed, none on Close or Discard; fails without an overlay. `container` is the
// application's root one, which outlives the delivery. Main loop only.
[[nodiscard]] platform::Future<std::optional<MailboxComposeResult>> showTessarelMailboxCompose(
    Gtk::Widget& context, platform::ProviderContainer& container, MailboxComposePrefill prefill);

}  // namespace tessarel
