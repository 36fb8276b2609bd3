/*
 * Keeps a thread's folding state and answers whether a message is shown in full. The answer
 * combines the mailbox state passed in with the ids unfolded by hand, and listeners are notified
 * only when that set really changes.
 */
#include "shared/src/mailbox/state/mailbox_thread_layout.h"

namespace tessarel {

std::optional<std::string> MailboxThreadLayout::threadKeyOf(const std::optional<MailboxMessage>& opened) {
  if (!opened) return std::nullopt;
  return opened->threadId.empty() ? opened->messageId : opened->threadId;
}

bool MailboxThreadLayout::isExpanded(const MailboxState& state, const std::string& messageId) const {
  // The last entry of threadMessages counts as the latest. This rule and the next win over the
  // set, so collapse() does not fold such a message.
  if (!state.threadMessages.empty() && state.threadMessages.back().messageId == messageId) return true;
  if (state.selectedMessage && state.selectedMessage->messageId == messageId) return true;
  return expanded_.contains(messageId);
}

void MailboxThreadLayout::expand(const std::string& messageId) {
  if (expanded_.insert(messageId).second) changed();
}

void MailboxThreadLayout::collapse(const std::string& messageId) {
  if (expanded_.erase(messageId) > 0) changed();
}

void MailboxThreadLayout::setRecipientsUnfolded(const std::string& messageId, bool unfolded) {
  if (unfolded) {
    unfoldedRecipients_.insert(messageId);
  } else {
    unfoldedRecipients_.erase(messageId);
  }
}

const platform::NotifierProviderFamily<MailboxThreadLayout, std::string> mailboxThreadLayoutProvider(
    "mailboxThreadLayoutProvider");

}  // namespace tessarel
