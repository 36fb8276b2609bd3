/*
 * Runs the composer's two kinds of write, sending and saving a draft, as coroutines that do not
 * depend on the dialog. Each public call marks its key in a set, notifies listeners, and starts a
 * static coroutine that holds the outbox by shared pointer. The coroutine awaits the mailbox
 * notifier, takes the mark away, notifies again and reports through the config. The marks are what
 * turn away a second write under the same key, so they must be set before the coroutine starts.
 */
#include "shared/src/mailbox/state/mailbox_outbox.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/state/mailbox_error_text.h"

namespace tessarel {
namespace {

using platform::Future;

// The mailbox state lives while a write of the outbox runs, so that the list it shows follows the write's answer.
platform::ProviderSubscription keepingMailbox(platform::ProviderContainer& container) {
  // The listener does nothing; the subscription itself is what counts. The coroutines keep it as a
  // local, so it ends with their frame on whichever co_return they take.
  return container.listen(mailboxProvider, [](const MailboxState*, const MailboxState&) {});
}

}  // namespace

std::string composeDeliveredText(const MailboxDraftInput& input, bool scheduled) {
  if (scheduled) return "Your message is scheduled to send.";
  std::string recipients;
  // The separator goes in front of each address but the first, so one recipient gives "a@x" and
  // two give "a@x, b@y".
  for (const std::string& address : input.toAddresses) recipients += (recipients.empty() ? "" : ", ") + address;
  return "Your message was sent to " + recipients + ".";
}

std::string composeDeliveryFallback(bool scheduled) {
  return scheduled ? "The message could not be scheduled. It is saved in Drafts."
                   : "The message was not sent. It is saved in Drafts, so you can try again without retyping it.";
}

std::string composeNotDraftedText(const std::exception_ptr& failure) {
  if (notConfirmed(failure)) {
    return "The message was not sent. Saving it as a draft was not confirmed: look in Drafts before you write it "
           "again.";
  }
  // The fallback starts in lower case because it continues the sentence after the colon.
  return "The message was not sent, and it could not be saved in Drafts: " +
         mailboxErrorMessage(failure, "the server refused it.");
}

std::string composeNotSentText(bool scheduled) {
  return std::string(scheduled ? "Scheduling the message was not confirmed, and it"
                               : "Sending the message was not confirmed, and it") +
         " is still in Drafts, so you can send it again.";
}

std::string composeNotFoundOutText() {
  return "Sending the message was not confirmed, and the mailbox could not be read to find out. Look in Sent "
         "before you send it again.";
}

void MailboxOutbox::deliver(MailboxConfig config, MailboxComposeDelivery delivery) {
  if (delivery.draftId) {
    // Its first delivery reports; this one would post it a second time.
    if (sending_.contains(*delivery.draftId)) return;
    sending_.insert(*delivery.draftId);
  }
  changed();
  Future<void> flow = delivering(self<MailboxOutbox>(), std::move(config), std::move(delivery));
  // hold() has to see the flow before the next statement moves it into the save scope.
  hold(flow);
  platform::SaveScope::application().run("Sending a composed message", std::move(flow));
}

Future<void> MailboxOutbox::delivering(std::shared_ptr<MailboxOutbox> self, MailboxConfig config,
                                       MailboxComposeDelivery delivery) {
  const platform::ProviderSubscription keepAlive = keepingMailbox(self->container());
  const bool scheduled = delivery.scheduledAt.has_value();
  MailboxNotifier& mailbox = self->container().notifier(mailboxProvider);
  // The draft this delivery sends: the given one from the start, a new one once it is made.
  std::optional<std::string> claimed = delivery.draftId;
  // The input is passed on without a move because the success text still needs its recipients
  // after the send.
  Future<MailboxMessage> drafting = delivery.draftId ? mailbox.updateDraft(*delivery.draftId, delivery.input)
                                                     : mailbox.createDraft(delivery.input, delivery.fromLocalPart);
  // A failure comes back as a value here, cancellation included, so the steps below still run to
  // clear the mark. The future stays in `drafting`, whose result is read once there is no failure.
  std::exception_ptr failure = co_await platform::failureOf(drafting, platform::Cancellation::returned);
  if (!failure && !claimed) {
    claimed = drafting.get().messageId;
    // A new draft has no id to mark until the backend has made it, so its mark is set here, before
    // the send starts.
    self->sending_.insert(*claimed);
    self->changed();
  }
  // Without a stored draft the message is nowhere but in the report.
  const bool stored = claimed.has_value();
  bool sendFailed = false;
  if (!failure) {
    Future<std::string> sending = mailbox.sendDraft(*claimed, delivery.scheduledAt);
    failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
    // Tells a failed send from a failed draft write, since both leave `failure` set. If the answer
    // to createDraft is lost, this stays false, the read back is skipped and composeNotDraftedText
    // gives the report.
    sendFailed = failure != nullptr;
  }
  if (sendFailed && notConfirmed(failure)) {
    // It may have gone: the draft stays out of the lists, and Send out of reach, until a read of it finds out.
    Future<std::optional<std::string>> finding = mailbox.findSent(*claimed);
    const std::exception_ptr unread = co_await platform::failureOf(finding, platform::Cancellation::returned);
    if (unread && platform::AsyncError{unread, {}}.isCancellation()) co_return;
    self->sending_.erase(*claimed);
    self->changed();
    if (unread) {
      logError("Compose send was not confirmed, and the message could not be read: " + describeException(unread).text);
      config.reportDelivery(MailboxToastLevel::warning, composeNotFoundOutText());
    } else if (finding.get()) {
      // The presence of a value decides, not its content: an id from findSent means the message
      // went, and none means it is still a draft.
      config.reportDelivery(MailboxToastLevel::success, composeDeliveredText(delivery.input, scheduled));
    } else {
      logError("Compose send was not confirmed, and the message is still a draft");
      config.reportDelivery(MailboxToastLevel::error, composeNotSentText(scheduled));
    }
    co_return;
  }
  // Nothing was marked when a new draft could not be made. Otherwise the mark goes before the
  // report, so the draft can be sent again by the time the user reads that it failed.
  if (claimed) self->sending_.erase(*claimed);
  self->changed();
  if (!failure) {
    config.reportDelivery(MailboxToastLevel::success, composeDeliveredText(delivery.input, scheduled));
    co_return;
  }
  // The mark is already cleared at this point; a cancellation only skips the log and the report.
  if (platform::AsyncError{failure, {}}.isCancellation()) co_return;
  logError("Compose send failed: " + describeException(failure).text);
  if (!stored) {
    config.reportDelivery(MailboxToastLevel::error, composeNotDraftedText(failure));
    co_return;
  }
  config.reportDelivery(MailboxToastLevel::error, mailboxErrorMessage(failure, composeDeliveryFallback(scheduled)));
}

void MailboxOutbox::saveDraft(std::string composer, MailboxConfig config, std::optional<std::string> draftId,
                              std::optional<std::string> fromLocalPart, MailboxDraftInput input) {
  if (saving_.contains(composer)) return;
  // The key is copied into the set, as the call below moves `composer` away.
  saving_.insert(composer);
  changed();
  Future<void> flow = savingDraftOf(self<MailboxOutbox>(), std::move(composer), std::move(config), std::move(draftId),
                                    std::move(fromLocalPart), std::move(input));
  hold(flow);
  platform::SaveScope::application().run("Saving a draft", std::move(flow));
}

Future<void> MailboxOutbox::savingDraftOf(std::shared_ptr<MailboxOutbox> self, std::string composer,
                                          MailboxConfig config, std::optional<std::string> draftId,
                                          std::optional<std::string> fromLocalPart, MailboxDraftInput input) {
  const platform::ProviderSubscription keepAlive = keepingMailbox(self->container());
  MailboxNotifier& mailbox = self->container().notifier(mailboxProvider);
  Future<MailboxMessage> saving =
      draftId ? mailbox.updateDraft(*draftId, std::move(input)) : mailbox.createDraft(std::move(input), fromLocalPart);
  const std::exception_ptr failure = co_await platform::failureOf(saving, platform::Cancellation::returned);
  // Cleared on success, failure and cancellation alike, else this composer could not save again.
  self->saving_.erase(composer);
  if (!failure) {
    // Kept until takeSavedDraft() collects it; a later save under the same key replaces it.
    self->saved_[composer] = saving.get();
    config.toast(MailboxToastLevel::success, "Draft saved.");
  } else if (notConfirmed(failure)) {
    config.toast(MailboxToastLevel::warning,
                 "Saving the draft was not confirmed: look in Drafts before you save it again.");
  } else if (!platform::AsyncError{failure, {}}.isCancellation()) {
    config.toast(MailboxToastLevel::error, "Failed to save the draft.");
  }
  // Notifies once, after both the mark and the stored draft are settled, so a listener that sees
  // the save ended can take the draft in the same pass.
  self->changed();
}

// Moves the draft out and removes its entry: after a save under "new:1" the first call returns the
// draft and the second gives none.
std::optional<MailboxMessage> MailboxOutbox::takeSavedDraft(const std::string& composer) {
  const auto found = saved_.find(composer);
  if (found == saved_.end()) return std::nullopt;
  MailboxMessage draft = std::move(found->second);
  saved_.erase(found);
  return draft;
}

std::string MailboxOutbox::newComposerKey() {
  // The count lives as long as the process and is shared by all callers: "new:1", then "new:2". It
  // has no lock, so it relies on the main loop.
  static std::uint64_t made = 0;
  return "new:" + std::to_string(++made);
}

const platform::NotifierProvider<MailboxOutbox> mailboxOutboxProvider =
    platform::NotifierProvider<MailboxOutbox>("mailboxOutboxProvider").autoDispose();

}  // namespace tessarel
