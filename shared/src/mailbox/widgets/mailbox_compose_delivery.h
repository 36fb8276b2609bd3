#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/mailbox/models/mailbox_draft_input.h"
#include "shared/src/mailbox/widgets/mailbox_config.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// A send the composer handed on as it closed.
struct MailboxComposeDelivery {
  MailboxDraftInput input;
  std::string fromLocalPart;            // the address a new draft is made for
  std::optional<std::string> draftId;   // the draft to update instead
  std::optional<DateTime> scheduledAt;  // none: send now
};

// Creates or updates the draft and sends or schedules it, then reports the outcome through the config's delivery
// alert: "Your message was sent to ..." or "Your message is scheduled to send.", else the backend's reason or the
// fallback that says the draft waits in Drafts (and logs "Compose send failed: "). It runs in the root container,
// which outlives every view, and keeps the mailbox state alive until it ends, as the dialog that started it is gone.
// Never fails; a cancellation ends it without a report. Main loop only.
[[nodiscard]] platform::Future<void> deliverComposedMessage(platform::ProviderContainer& container,
                                                            MailboxConfig config, MailboxComposeDelivery delivery);

}  // namespace tessarel
