#pragma once

#include <optional>

#include "platform/async/future.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/widgets/mailbox_compose_prefill.h"
#include "shared/src/mailbox/widgets/mailbox_compose_rules.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The composer over the overlay above `context`: From ("compose_from"), To ("compose_to", with
// "compose_cc_bcc_toggle"), Cc, Bcc, Subject and Body ("compose_cc", "compose_bcc", "compose_subject", "compose_body"),
// the attachment chips with "compose_add_attachment" and, when the host has a library,
// "compose_add_library_attachment", the menu
// ("compose_overflow": "compose_schedule_send", "compose_save_draft", "compose_discard") and "compose_send". A
// window of 980 px or more shows it as a panel of at most 640 by 720, a narrower one fills it. Send and Schedule
// close it as soon as the input passes its checks and hand the delivery to the outbox of `container` (the root one,
// which outlives the dialog); a draft whose send runs offers no Send. Save draft runs in the outbox too, which the
// dialog follows: busy while it saves, closed once the draft is stored. A tap outside asks as Close does before text
// is lost. Completes with how it closed, none on Close or Discard. Fails as showOverlayDialog without an overlay.
// Main loop only.
[[nodiscard]] platform::Future<std::optional<MailboxComposeResult>> showMailboxComposeDialog(
    Gtk::Widget& context, platform::ProviderContainer& container, MailboxConfig config, MailboxComposeSource source);

}  // namespace tessarel
