/*
 * Decides which messages show in full from two sources: the state passed in, read afresh on each
 * call, and the set of ids expanded by hand, which resetFor() empties once the thread key changes.
 */
#include "shared/src/mailbox/widgets/mailbox_thread_expansion.h"

namespace tessarel {

std::optional<std::string> MailboxThreadExpansion::threadKeyOf(const std::optional<MailboxMessage>& opened) {
  if (!opened) return std::nullopt;
  return opened->threadId.empty() ? opened->messageId : opened->threadId;
}

void MailboxThreadExpansion::resetFor(const MailboxState& state) {
  std::optional<std::string> key = threadKeyOf(state.selectedMessage);
  // None equals none too; a refresh within one thread keeps the set.
  if (key == threadKey_) return;
  threadKey_ = std::move(key);
  expanded_.clear();
}

bool MailboxThreadExpansion::isExpanded(const MailboxState& state, const std::string& messageId) const {
  if (!state.threadMessages.empty() && state.threadMessages.back().messageId == messageId) return true;
  if (state.selectedMessage && state.selectedMessage->messageId == messageId) return true;
  return expanded_.contains(messageId);
}

}  // namespace tessarel
