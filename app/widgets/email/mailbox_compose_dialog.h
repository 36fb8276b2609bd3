#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/services/assessment_files/file_picker_state.h"
#include "platform/async/future.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/widgets/mailbox_compose_prefill.h"

namespace Gtk {
class Widget;
}

namespace tessarel {
namespace platform {
class ProviderContainer;
}

// The hosting screen's picker of files of the user's library (the file picker dialog, which these widgets sit
// below); none when the user cancels.
using MailboxLibraryFilePicker = std::function<platform::Future<std::optional<std::vector<PickedFile>>>(
    Gtk::Widget& context, platform::ProviderContainer& container)>;

// A mailbox notice as the application's toast of the same kind; nothing once `context` is in no window.
void showTessarelMailboxToast(Gtk::Widget& context, MailboxToastLevel level, const std::string& message);
// The end of a send as a modal alert ("mailbox_delivery_alert"): "Message not sent" for an error, "Message not
// confirmed" for a warning (a send whose outcome is unknown), else "Message sent", the text, and "OK"
// ("mailbox_delivery_alert_ok"). Completes when it closes, at once when `context` is in no window. Main loop only.
[[nodiscard]] platform::Future<void> showTessarelMailboxDeliveryAlert(Gtk::Widget& context, MailboxToastLevel level,
                                                                      std::string message);

// The application's side of the mailbox around `host`: its toasts and delivery alert, the e-mail settings
// ("/settings/email/preferences") pushed on top, the HTML and attachment previews and, with `pickLibraryFiles`,
// "Attach from my files" adding the picked files by reference. A callback that runs after `host` went (a delivery
// ends later) does nothing. Main loop only.
[[nodiscard]] MailboxConfig buildTessarelMailboxConfig(Gtk::Widget& host, platform::ProviderContainer& container,
                                                       MailboxLibraryFilePicker pickLibraryFiles = {});

// The mailbox's composer over the window of `context`, prefilled, with the application's callbacks: it sends from
// the company's addresses and sending identities, the delivery running in the application's container after it
// closed; "Attach from my files" only with `pickLibraryFiles`. Completes with how it closed, none on Close or
// Discard; fails without an overlay. `container` is the application's root one, which outlives the delivery. Main
// loop only.
[[nodiscard]] platform::Future<std::optional<MailboxComposeResult>> showTessarelMailboxCompose(
    Gtk::Widget& context, platform::ProviderContainer& container, MailboxComposePrefill prefill,
    MailboxLibraryFilePicker pickLibraryFiles = {});

}  // namespace tessarel
