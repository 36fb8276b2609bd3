/*
 * Carries out a send apart from the composer that asked for it: it stores the draft, sends or
 * schedules it, and reports the result through the config.
 */
#include "shared/src/mailbox/widgets/mailbox_compose_delivery.h"

#include <exception>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/widgets/mailbox_compose_rules.h"
#include "shared/src/mailbox/widgets/mailbox_error_text.h"

namespace tessarel {

// config and delivery are taken by value so they live in the coroutine across its waits; the
// container is a reference and must outlive it.
platform::Future<void> deliverComposedMessage(platform::ProviderContainer& container, MailboxConfig config,
                                              MailboxComposeDelivery delivery) {
  const platform::ProviderSubscription keepAlive =
      container.listen(mailboxProvider, [](const MailboxState*, const MailboxState&) {});
  const bool scheduled = delivery.scheduledAt.has_value();
  // The steps run in a coroutine of their own, so a failure of either arrives below as one
  // exception_ptr. The lambda captures nothing, as it is destroyed after the call while its
  // parameters stay with the coroutine.
  platform::Future<void> attempt = [](platform::ProviderContainer& container,
                                      MailboxComposeDelivery delivery) -> platform::Future<void> {
    MailboxNotifier& mailbox = container.notifier(mailboxProvider);
    // GCC 12 destroys a co_await's result twice inside a conditional expression: one await per statement.
    MailboxMessage draft;
    if (delivery.draftId) {
      draft = co_await mailbox.updateDraft(*delivery.draftId, delivery.input);
    } else {
      draft = co_await mailbox.createDraft(delivery.input, delivery.fromLocalPart);
    }
    static_cast<void>(co_await mailbox.sendDraft(draft.messageId, delivery.scheduledAt));
  }(container, delivery);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) {
    config.reportDelivery(MailboxToastLevel::success, composeDeliveredText(delivery.input, scheduled));
    co_return;
  }
  // Tested before logging, so a cancelled send leaves neither a log line nor an alert.
  if (platform::AsyncError{failure, {}}.isCancellation()) co_return;
  logError("Compose send failed: " + describeException(failure).text);
  config.reportDelivery(MailboxToastLevel::error, mailboxErrorMessage(failure, composeDeliveryFallback(scheduled)));
}

}  // namespace tessarel
