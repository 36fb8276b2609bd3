#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/mailbox/widgets/mailbox_compose_prefill.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The compose view's size in a window of that size: the whole window below 980 px wide, else at most 640 by 720.
struct MailboxComposeSize {
  int width = 0;
  int height = 0;
  bool fullScreen = false;

  bool operator==(const MailboxComposeSize&) const = default;
};
[[nodiscard]] MailboxComposeSize mailboxComposeSize(int windowWidth, int windowHeight);

// The compose view over the window of `context` ("mailbox_compose_dialog"): To, Cc, Bcc (comma-separated),
// Subject and Body prefilled and editable. This build has no mailbox to send from, so it never reports a send:
// "Save draft" completes with draftSaved, "Close" and a barrier tap with none. Fails as showOverlayDialog without an
// overlay. Main loop only.
[[nodiscard]] platform::Future<std::optional<MailboxComposeResult>> showTessarelMailboxCompose(
    Gtk::Widget& context, MailboxComposePrefill prefill);

}  // namespace tessarel
