/*
 * Builds the next mailbox state from a copy of the current one. Given values go in first and the
 * clear flags are applied last, so a flag wins over a value given in the same call.
 */
#include "shared/src/mailbox/providers/mailbox_state.h"

#include <utility>

namespace tessarel {
namespace {

// For fields that always hold a value: an empty string or vector counts as given, so a nextCursor
// of "" replaces the old cursor.
template <class T>
void take(T& field, std::optional<T>& given) {
  if (given) field = std::move(*given);
}

}  // namespace

MailboxState MailboxState::copyWith(MailboxStateChanges changes) const {
  MailboxState next = *this;
  take(next.messages, changes.messages);
  // Optional in the state as well, like labelName and counts, so the whole optional is assigned;
  // without the check an absent change would empty it.
  if (changes.selectedMessage) next.selectedMessage = std::move(changes.selectedMessage);
  take(next.threadMessages, changes.threadMessages);
  take(next.nextCursor, changes.nextCursor);
  take(next.localPart, changes.localPart);
  take(next.folder, changes.folder);
  if (changes.labelName) next.labelName = std::move(changes.labelName);
  take(next.unreadOnly, changes.unreadOnly);
  take(next.query, changes.query);
  take(next.selection, changes.selection);
  if (changes.counts) next.counts = std::move(changes.counts);
  take(next.labels, changes.labels);
  take(next.isLoadingMessages, changes.isLoadingMessages);
  take(next.isLoadingDetail, changes.isLoadingDetail);
  take(next.isLoadingThread, changes.isLoadingThread);
  take(next.isSendingCompose, changes.isSendingCompose);
  if (changes.clearSelectedMessage) {
    next.selectedMessage.reset();
    next.threadMessages.clear();
  }
  if (changes.clearLabel) next.labelName.reset();
  return next;
}

}  // namespace tessarel
