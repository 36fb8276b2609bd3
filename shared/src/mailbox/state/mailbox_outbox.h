#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/mailbox/models/mailbox_draft_input.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// A send the composer handed on as it closed.
struct MailboxComposeDelivery {
  MailboxDraftInput input;
  std::string fromLocalPart;            // the address a new draft is made for
  std::optional<std::string> draftId;   // the draft to update instead
  std::optional<DateTime> scheduledAt;  // none: send now
};

// "Your message was sent to a@x, b@y." or "Your message is scheduled to send."
[[nodiscard]] std::string composeDeliveredText(const MailboxDraftInput& input, bool scheduled);
// What a failed delivery says when the backend gave no reason.
[[nodiscard]] std::string composeDeliveryFallback(bool scheduled);
// What a delivery says when its draft could not be stored: the message is nowhere ("... could not be saved in
// Drafts: <reason>"), or the draft's answer was lost ("... look in Drafts before you write it again.").
[[nodiscard]] std::string composeNotDraftedText(const std::exception_ptr& failure);
// A send whose answer was lost, read back as still a draft: "Sending the message was not confirmed, and it is still
// in Drafts, so you can send it again." (scheduling: "Scheduling ...").
[[nodiscard]] std::string composeNotSentText(bool scheduled);
// A send whose answer was lost and whose message could not be read: look in Sent before sending again.
[[nodiscard]] std::string composeNotFoundOutText();

// The composer's writes, which outlive the dialog that asked for them: the dialog closes on Send at once, and a
// rebuilt or reopened composer finds what runs here.
//
// deliver() creates or updates the draft and sends or schedules it, then reports the outcome once through the
// config's delivery alert: "Your message was sent to ..." or "Your message is scheduled to send.", else the backend's
// reason or the fallback that says the draft waits in Drafts (and logs "Compose send failed: "); a draft that could
// not be stored is said to be nowhere (composeNotDraftedText). A send whose answer was lost is not confirmed: the
// message is read back, and the report says what the read found (sent, still in Drafts, or unknown: a warning). A
// draft is sent once: from the start of its delivery to its end (the read back included) it is among sendingDrafts()
// (the mailbox lists it no more) and a second delivery of it is dropped. saveDraft() stores a composer's draft, one
// save per composer at a time, and says "Draft saved." or "Failed to save the draft." (a lost answer: "Saving the
// draft was not confirmed: look in Drafts before you save it again.").
//
// Both run in the application's saves scope and hold the outbox and the mailbox state until they end; a
// cancellation ends them without a report. Main loop only.
class MailboxOutbox final : public platform::ControllerNotifier {
 public:
  void deliver(MailboxConfig config, MailboxComposeDelivery delivery);
  [[nodiscard]] bool sending(const std::string& draftId) const { return sending_.contains(draftId); }
  [[nodiscard]] const std::set<std::string>& sendingDrafts() const { return sending_; }

  // `composer` names the dialog's draft: its stored draft's id, else newComposerKey() of its own.
  void saveDraft(std::string composer, MailboxConfig config, std::optional<std::string> draftId,
                 std::optional<std::string> fromLocalPart, MailboxDraftInput input);
  [[nodiscard]] bool savingDraft(const std::string& composer) const { return saving_.contains(composer); }
  // The draft a composer's save stored, taken once: the composer closes on it.
  [[nodiscard]] std::optional<MailboxMessage> takeSavedDraft(const std::string& composer);
  [[nodiscard]] static std::string newComposerKey();

 private:
  [[nodiscard]] static platform::Future<void> delivering(std::shared_ptr<MailboxOutbox> self, MailboxConfig config,
                                                         MailboxComposeDelivery delivery);
  [[nodiscard]] static platform::Future<void> savingDraftOf(std::shared_ptr<MailboxOutbox> self, std::string composer,
                                                            MailboxConfig config, std::optional<std::string> draftId,
                                                            std::optional<std::string> fromLocalPart,
                                                            MailboxDraftInput input);

  std::set<std::string> sending_;
  std::set<std::string> saving_;
  std::map<std::string, MailboxMessage> saved_;
};

// Disposed when nothing binds it and no write of it runs.
extern const platform::NotifierProvider<MailboxOutbox> mailboxOutboxProvider;

}  // namespace tessarel
