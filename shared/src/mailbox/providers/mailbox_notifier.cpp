/*
 * Keeps the mailbox state in step with the server by running each operation as a static coroutine
 * that holds the notifier only weakly. A public method checks its input, then passes a weak
 * pointer and the Ref to its coroutine, so no suspended work depends on a raw this. After each
 * answer the notifier is looked up again through live(), and a new state is built from the one
 * current at that moment. Loads and sends wait for the server before changing messages, while
 * batches change the lists first and keep a copy to go back to. The operations that change
 * counters end in refreshingMetadata, whose own failures never reach them.
 */
#include "shared/src/mailbox/providers/mailbox_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/signed_in_calls.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/api/mailbox_api.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using platform::Future;
using Messages = std::vector<MailboxMessage>;

Future<MailboxApi> mailboxApiOf(platform::Ref ref) { return readApiOverClient<MailboxApi>(ref); }

// Text made only of Unicode white space counts as blank, just as empty text does.
bool isBlank(const std::string& text) { return trimUnicodeSpace(text).empty(); }

// AsyncError knows how to tell a cancellation from a real failure, so the bare exception is
// wrapped in one just to ask.
bool isCancellation(const std::exception_ptr& failure) { return platform::AsyncError{failure, {}}.isCancellation(); }

// `list` with every entry of the message's id replaced by it.
Messages replaced(Messages list, const MailboxMessage& message) {
  // The list was taken by value, so the edits touch a copy and not the list held in the state. A
  // message whose id is not in the list is not added.
  for (MailboxMessage& entry : list) {
    if (entry.messageId == message.messageId) entry = message;
  }
  return list;
}

// Works on its own copy, and an id that is not in the list leaves it unchanged, so the caller can
// apply it to lists that may not hold the message.
Messages withStatus(Messages list, const std::string& messageId, const std::string& status) {
  for (MailboxMessage& entry : list) {
    if (entry.messageId == messageId) entry = entry.copyWith(status);
  }
  return list;
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// A notifier that is gone or unmounted counts as overtaken too, so a list coroutine needs just
// this one test before it touches the state.
bool MailboxNotifier::listOvertaken(const Self& self, std::uint64_t generation) {
  const std::shared_ptr<MailboxNotifier> notifier = live(self);
  return !notifier || notifier->listGeneration_ != generation;
}

// The shared pointer it returns keeps the notifier alive while the caller holds it. Callers
// therefore take it for a stretch without co_await and ask again after each suspension, because
// the notifier may be disposed in between.
std::shared_ptr<MailboxNotifier> MailboxNotifier::live(const Self& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

void MailboxNotifier::update(const Self& self, MailboxStateChanges changes) {
  if (auto notifier = live(self)) notifier->setState(notifier->state().copyWith(std::move(changes)));
}

// ---- Lists and messages.

Future<void> MailboxNotifier::listMessages(std::string localPart, bool append, MailboxFolder folder,
                                           std::string labelName, std::string query, bool unreadOnly) {
  // Returning here leaves listGeneration_ as it is, so a blank request does not make a running one
  // look overtaken.
  if (isBlank(localPart)) return Future<void>::ready();
  // The weak pointer and the Ref are taken here, while the notifier is certainly alive; the static
  // coroutine has no this to fall back on.
  return listing(weak_from_this(), ref(), std::move(localPart), append, folder, std::move(labelName), std::move(query),
                 unreadOnly);
}

Future<void> MailboxNotifier::listing(Self self, platform::Ref ref, std::string localPart, bool append,
                                      MailboxFolder folder, std::string labelName, std::string query, bool unreadOnly) {
  std::uint64_t generation = 0;
  Messages base;
  std::string cursor;
  if (auto notifier = live(self)) {
    const MailboxState& current = notifier->state();
    // Each request remembers its own number. If request 1 is still waiting when request 2 starts,
    // the counter stands at 2, so the answer to 1 finds 2 != 1 and is dropped, whichever arrives
    // first.
    generation = ++notifier->listGeneration_;
    if (append) {
      base = current.messages;
      cursor = current.nextCursor;
    }
    // Raises the busy flag and records the new filters before any request goes out, so the view
    // shows at once what is being loaded. The messages are not among the changes: the earlier list
    // stays until the page arrives.
    MailboxStateChanges changes{.localPart = localPart,
                                .folder = folder,
                                .unreadOnly = unreadOnly,
                                .query = query,
                                .isLoadingMessages = true,
                                .clearLabel = isBlank(labelName)};
    // A field left out of the changes keeps its old value, so leaving out a blank label would keep
    // the previous filter. That is why clearLabel is set above for a blank one and labelName only
    // for a real one.
    if (!isBlank(labelName)) changes.labelName = labelName;
    // Ticks and the open message belong to the list being replaced. When a further page is
    // appended they still refer to messages on show, so they stay.
    if (!append) {
      changes.nextCursor = "";
      changes.selection = std::vector<std::string>{};
      changes.clearSelectedMessage = true;
    }
    notifier->setState(current.copyWith(std::move(changes)));
  }
  // The lambda captures nothing and gets everything as by-value parameters. The lambda object dies
  // at the end of this statement, while parameters live in the coroutine frame until the work
  // ends; a capture would dangle after the first suspension.
  Future<void> attempt = [](Self self, platform::Ref ref, std::string localPart, std::string cursor,
                            MailboxFolder folder, std::string labelName, std::string query, bool unreadOnly,
                            bool append, Messages base, std::uint64_t generation) -> Future<void> {
    Future<MailboxApi> reading = mailboxApiOf(ref);
    const MailboxApi api = co_await reading;
    Future<MailboxMessagePage> fetching = api.listMessages(localPart, cursor, folder, labelName, query, unreadOnly);
    MailboxMessagePage page = co_await fetching;
    // Tested after the last await before the state is written. An overtaken request ends here as a
    // success, without refreshing counts or labels either.
    if (listOvertaken(self, generation)) co_return;
    if (append) {
      base.insert(base.end(), std::make_move_iterator(page.messages.begin()),
                  std::make_move_iterator(page.messages.end()));
    } else {
      base = std::move(page.messages);
    }
    // Messages, cursor and flag change in one step, so no listener sees the new page beside the
    // old cursor. The flag is lowered before the metadata refresh, so the list is usable while the
    // counts are still loading.
    update(self, {.messages = std::move(base), .nextCursor = std::move(page.nextCursor), .isLoadingMessages = false});
    if (!append) {
      Future<void> refreshing = refreshingMetadata(self, api, localPart);
      co_await refreshing;
    }
  }(self, std::move(ref), std::move(localPart), std::move(cursor), folder, std::move(labelName), std::move(query),
                                                                                  unreadOnly, append, std::move(base),
                                                                                  generation);
  // The failure comes back as a value instead of being thrown here, which lets the steps below
  // lower the flag and report before rethrowing.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A newer request has raised the same flag for itself. Lowering it for an overtaken one would
  // show the list as loaded while the newer request is still running.
  if (!listOvertaken(self, generation)) update(self, {.isLoadingMessages = false});
  reportCallFailure(failure, "Failed to load mailbox messages: ", "mailboxProvider.listMessages");
  std::rethrow_exception(failure);
}

Future<void> MailboxNotifier::getMessage(std::string messageId) {
  if (isBlank(messageId)) return Future<void>::ready();
  return opening(weak_from_this(), ref(), std::move(messageId));
}

Future<void> MailboxNotifier::opening(Self self, platform::Ref ref, std::string messageId) {
  update(self, {.isLoadingDetail = true});
  Future<void> attempt = [](Self self, platform::Ref ref, std::string messageId) -> Future<void> {
    Future<MailboxApi> reading = mailboxApiOf(ref);
    const MailboxApi api = co_await reading;
    Future<MailboxMessage> fetching = api.getMessage(messageId);
    MailboxMessage message = co_await fetching;
    // The state is read only now, after the last await, so changes made while the message was
    // loading are kept. List entry and open message are set together and show the same version.
    if (auto notifier = live(self)) {
      const MailboxState& current = notifier->state();
      notifier->setState(current.copyWith(
          {.messages = replaced(current.messages, message), .selectedMessage = message, .isLoadingDetail = false}));
    }
  }(self, std::move(ref), std::move(messageId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  update(self, {.isLoadingDetail = false});
  reportCallFailure(failure, "Failed to load mailbox message: ", "mailboxProvider.getMessage");
  std::rethrow_exception(failure);
}

Future<void> MailboxNotifier::loadThread(std::string messageId) {
  if (isBlank(messageId)) return Future<void>::ready();
  return threading(weak_from_this(), ref(), std::move(messageId));
}

Future<void> MailboxNotifier::threading(Self self, platform::Ref ref, std::string messageId) {
  update(self, {.isLoadingDetail = true, .isLoadingThread = true});
  Future<void> attempt = [](Self self, platform::Ref ref, std::string messageId) -> Future<void> {
    Future<MailboxApi> reading = mailboxApiOf(ref);
    const MailboxApi api = co_await reading;
    Future<MailboxMessage> fetching = api.getMessage(messageId);
    const MailboxMessage message = co_await fetching;
    Messages thread;
    // Only a message that names a thread costs a second request.
    if (!message.threadId.empty()) {
      Future<Messages> fetchingThread = api.getThread(messageId);
      thread = co_await fetchingThread;
    }
    // Gives the view at least one entry to show, both for a message without a thread and for a
    // thread that came back empty.
    if (thread.empty()) thread.push_back(message);
    const auto open = std::find_if(thread.begin(), thread.end(),
                                   [&messageId](const MailboxMessage& entry) { return entry.messageId == messageId; });
    // Prefers the thread's own entry for the open message and falls back on the one fetched first
    // when the thread does not contain it.
    MailboxMessage selected = open != thread.end() ? *open : message;
    if (auto notifier = live(self)) {
      const MailboxState& current = notifier->state();
      notifier->setState(current.copyWith({.messages = replaced(current.messages, message),
                                           .selectedMessage = std::move(selected),
                                           .threadMessages = std::move(thread),
                                           .isLoadingDetail = false,
                                           .isLoadingThread = false}));
    }
  }(self, std::move(ref), std::move(messageId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  update(self, {.isLoadingDetail = false, .isLoadingThread = false});
  reportCallFailure(failure, "Failed to load mailbox thread: ", "mailboxProvider.loadThread");
  std::rethrow_exception(failure);
}

Future<void> MailboxNotifier::markRead(std::string messageId) {
  return marking(weak_from_this(), ref(), std::move(messageId));
}

// The server is asked first and the state follows, so a failed call leaves nothing to undo; the
// exception simply passes to the caller.
Future<void> MailboxNotifier::marking(Self self, platform::Ref ref, std::string messageId) {
  Future<MailboxApi> reading = mailboxApiOf(ref);
  const MailboxApi api = co_await reading;
  Future<void> posting = api.markRead(messageId);
  co_await posting;
  if (auto notifier = live(self)) {
    const MailboxState& current = notifier->state();
    MailboxStateChanges changes{.messages = withStatus(current.messages, messageId, "READ"),
                                .threadMessages = withStatus(current.threadMessages, messageId, "READ")};
    // The open message is a separate copy beside the list and the thread, so it needs its own
    // update. It is touched only when it is the marked one; another open message stays as it is.
    if (current.selectedMessage && current.selectedMessage->messageId == messageId) {
      changes.selectedMessage = current.selectedMessage->copyWith("READ");
    }
    notifier->setState(current.copyWith(std::move(changes)));
  }
}

Future<void> MailboxNotifier::refreshMetadata() {
  // Copied out of the state because the coroutine outlives this call and the shown address may
  // change meanwhile.
  const std::string localPart = state().localPart;
  if (isBlank(localPart)) return Future<void>::ready();
  return [](Self self, platform::Ref ref, std::string localPart) -> Future<void> {
    Future<MailboxApi> reading = mailboxApiOf(ref);
    const MailboxApi api = co_await reading;
    Future<void> refreshing = refreshingMetadata(self, api, localPart);
    co_await refreshing;
  }(weak_from_this(), ref(), localPart);
}

// Swallows each failure instead of passing it on. Its callers run it after the server has already
// done the real work, and a throw from here would make runBatch roll back a batch that succeeded.
// Counts and labels have separate try blocks, so labels are still fetched when counts fail.
Future<void> MailboxNotifier::refreshingMetadata(Self self, MailboxApi api, std::string localPart) {
  if (isBlank(localPart)) co_return;
  // Counters of an address no longer shown would stand beside another address's folders.
  const auto stillShown = [&self, &localPart] {
    // Evaluated after each await rather than once at the start, since the user may switch address
    // during either request.
    auto notifier = live(self);
    return notifier && notifier->state().localPart == localPart;
  };
  try {
    Future<MailboxCounts> counting = api.counts(localPart);
    MailboxCounts counts = co_await counting;
    if (stillShown()) update(self, {.counts = counts});
  } catch (...) {
    if (!isCancellation(std::current_exception())) {
      logWarning("Failed to load mailbox counts: " + describeException(std::current_exception()).text);
    }
  }
  try {
    Future<std::vector<MailboxLabel>> labelling = api.labels(localPart);
    std::vector<MailboxLabel> labels = co_await labelling;
    if (stillShown()) update(self, {.labels = std::move(labels)});
  } catch (...) {
    if (!isCancellation(std::current_exception())) {
      logWarning("Failed to load mailbox labels: " + describeException(std::current_exception()).text);
    }
  }
}

// ---- Batches.

Future<void> MailboxNotifier::batchApply(MailboxBatchOp op, std::optional<std::vector<std::string>> messageIds,
                                         std::optional<std::string> label) {
  // The ticks are used only when no list was passed. A list that was passed but is empty means no
  // messages, and the next line ends the call without a request.
  std::vector<std::string> ids = messageIds ? std::move(*messageIds) : state().selection;
  if (ids.empty()) return Future<void>::ready();
  return runBatch(weak_from_this(), ref(), std::move(ids), op, std::move(label), true);
}

Future<void> MailboxNotifier::toggleStar(MailboxMessage message) {
  // The direction comes from the message as the caller saw it: a starred one is unstarred, any
  // other is starred.
  const MailboxBatchOp op = message.isStarred ? MailboxBatchOp::unstar : MailboxBatchOp::star;
  return runBatch(weak_from_this(), ref(), {message.messageId}, op, std::nullopt, false);
}

Future<void> MailboxNotifier::runBatch(Self self, platform::Ref ref, std::vector<std::string> ids, MailboxBatchOp op,
                                       std::optional<std::string> label, bool clearSelectionOnSuccess) {
  // Stays empty when the notifier is already gone at the start; the request is still sent then,
  // with nothing to restore on failure.
  std::optional<MailboxState> rollback;
  std::string localPart;
  if (auto notifier = live(self)) {
    const MailboxState& current = notifier->state();
    // The copy must be taken before setState below, because it is what a refused batch goes back
    // to.
    rollback = current;
    localPart = current.localPart;
    // The list drops messages that leave the view, while the thread passes false for prune and
    // keeps them. Archiving one message of an open thread in the inbox removes it from the list,
    // yet the conversation stays whole.
    notifier->setState(
        current.copyWith({.messages = applyOpToList(current.messages, ids, op, label, current),
                          .threadMessages = applyOpToList(current.threadMessages, ids, op, label, current, false)}));
  }
  Future<void> attempt = [](Self self, platform::Ref ref, std::vector<std::string> ids, MailboxBatchOp op,
                            std::optional<std::string> label, bool clearSelectionOnSuccess,
                            std::string localPart) -> Future<void> {
    Future<MailboxApi> reading = mailboxApiOf(ref);
    const MailboxApi api = co_await reading;
    Future<std::int64_t> applying = api.batch(localPart, ids, op, label);
    (void)co_await applying;
    // Ticks go only after the server has accepted, so after a refusal the user can retry with the
    // same selection.
    if (clearSelectionOnSuccess) update(self, {.selection = std::vector<std::string>{}});
    Future<void> refreshing = refreshingMetadata(self, api, localPart);
    co_await refreshing;
  }(self, std::move(ref), std::move(ids), op, std::move(label), clearSelectionOnSuccess, std::move(localPart));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = live(self); notifier && rollback) notifier->setState(std::move(*rollback));
  const std::string opText(op.op());
  reportCallFailure(failure, "Mailbox batch " + opText + " failed: ", "mailboxProvider.batchApply." + opText);
  std::rethrow_exception(failure);
}

std::vector<MailboxMessage> MailboxNotifier::applyOpToList(const std::vector<MailboxMessage>& list,
                                                           const std::vector<std::string>& ids, MailboxBatchOp op,
                                                           const std::optional<std::string>& label,
                                                           const MailboxState& view, bool prune) {
  // Depends on the operation and the view, not on a single message, so it is worked out once for
  // the whole list. With messages a, b, c and ids {b}, archiving in the inbox gives a, c; with
  // prune false it gives a, changed b, c.
  const bool leaves = prune && leavesCurrentView(op, view.folder, view.labelName, label);
  Messages result;
  result.reserve(list.size());
  for (const MailboxMessage& entry : list) {
    if (!contains(ids, entry.messageId)) {
      result.push_back(entry);
    } else if (!leaves) {
      result.push_back(applyOpToMessage(entry, op, label));
    }
  }
  return result;
}

// Predicts on the client what the operation does to one message, without waiting for the server.
// The arguments of copyWith go by position: status, star, archive, labels; nullopt leaves that
// field alone.
MailboxMessage MailboxNotifier::applyOpToMessage(const MailboxMessage& message, MailboxBatchOp op,
                                                 const std::optional<std::string>& label) {
  const std::string given = label.value_or("");
  const std::string trimmed(trimUnicodeSpace(given));
  switch (op) {
    case MailboxBatchOp::markRead:
      return message.copyWith("READ");
    case MailboxBatchOp::markUnread:
      return message.copyWith("UNREAD");
    case MailboxBatchOp::star:
      return message.copyWith(std::nullopt, true);
    case MailboxBatchOp::unstar:
      return message.copyWith(std::nullopt, false);
    case MailboxBatchOp::archive:
      return message.copyWith(std::nullopt, std::nullopt, true);
    case MailboxBatchOp::unarchive:
      return message.copyWith(std::nullopt, std::nullopt, false);
    case MailboxBatchOp::addLabel: {
      // A blank label or one already present changes nothing, so labels hold no duplicates through
      // this path. With labels {Work}, adding " Work " is trimmed to "Work", found, and the
      // message returned as it was.
      if (trimmed.empty() || contains(message.labels, trimmed)) return message;
      std::vector<std::string> labels = message.labels;
      labels.push_back(trimmed);
      return message.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(labels));
    }
    case MailboxBatchOp::removeLabel: {
      std::vector<std::string> labels = message.labels;
      // Removes every entry equal to the trimmed label; a label the message lacks leaves the list
      // as it was.
      std::erase(labels, trimmed);
      return message.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(labels));
    }
    case MailboxBatchOp::unschedule:
      return message.copyWith("DRAFT");
    // These change where a message is listed rather than a field edited here. Their visible effect
    // comes from leavesCurrentView, which lets applyOpToList drop the entry.
    case MailboxBatchOp::trash:
    case MailboxBatchOp::restore:
    case MailboxBatchOp::deletePermanent:
      return message;
  }
  return message;
}

// Looks at folder and label filter only. Marking a message read therefore never removes it, and it
// stays listed under an unread-only filter until the list is loaded again.
bool MailboxNotifier::leavesCurrentView(MailboxBatchOp op, MailboxFolder folder,
                                        const std::optional<std::string>& labelName,
                                        const std::optional<std::string>& label) {
  switch (op) {
    case MailboxBatchOp::unstar:
      return folder == MailboxFolder::starred;
    case MailboxBatchOp::archive:
      return folder == MailboxFolder::inbox;
    case MailboxBatchOp::trash:
      return folder != MailboxFolder::trash;
    case MailboxBatchOp::restore:
      return folder == MailboxFolder::trash;
    case MailboxBatchOp::deletePermanent:
      return true;
    case MailboxBatchOp::removeLabel:
      // The has_value test matters because two empty optionals compare equal: without it, a
      // removal with no label in an unfiltered list would drop its messages. Under the filter
      // "Work", removing "Work" takes the message out and removing "Home" does not.
      return labelName.has_value() && label == labelName;
    case MailboxBatchOp::unschedule:
      return folder == MailboxFolder::scheduled;
    case MailboxBatchOp::markRead:
    case MailboxBatchOp::markUnread:
    case MailboxBatchOp::star:
    case MailboxBatchOp::unarchive:
    case MailboxBatchOp::addLabel:
      return false;
  }
  return false;
}

// ---- Selection.

void MailboxNotifier::toggleMessageSelection(const std::string& messageId) {
  std::vector<std::string> selection = state().selection;
  if (contains(selection, messageId)) {
    std::erase(selection, messageId);
  } else {
    selection.push_back(messageId);
  }
  setState(state().copyWith({.selection = std::move(selection)}));
}

void MailboxNotifier::selectAllMessages() {
  std::vector<std::string> selection;
  for (const MailboxMessage& message : state().messages) {
    // An id that occurs twice in the list is ticked once. The result replaces the earlier
    // selection, so ticks on messages outside the loaded list are lost.
    if (!contains(selection, message.messageId)) selection.push_back(message.messageId);
  }
  setState(state().copyWith({.selection = std::move(selection)}));
}

void MailboxNotifier::clearMessageSelection() {
  // With nothing ticked, no new state is set.
  if (state().selection.empty()) return;
  setState(state().copyWith({.selection = std::vector<std::string>{}}));
}

void MailboxNotifier::clearSelection() { setState(state().copyWith({.clearSelectedMessage = true})); }

// ---- Drafts and sending.

Future<MailboxMessage> MailboxNotifier::createDraft(MailboxDraftInput input, std::optional<std::string> localPart) {
  const std::string chosen = localPart && !isBlank(*localPart) ? *localPart : state().localPart;
  // Trimmed before use, so " sales " and "sales" reach the server as the same address.
  std::string address(trimUnicodeSpace(chosen));
  if (address.empty()) {
    // Handed back as a failed future rather than thrown, so the caller handles it in the same
    // place as a failed request.
    return Future<MailboxMessage>::failed(
        std::make_exception_ptr(platform::StateError("An active sender address is required.")));
  }
  return creatingDraft(weak_from_this(), ref(), std::move(input), std::move(address));
}

Future<MailboxMessage> MailboxNotifier::creatingDraft(Self self, platform::Ref ref, MailboxDraftInput input,
                                                      std::string address) {
  Future<MailboxApi> reading = mailboxApiOf(ref);
  const MailboxApi api = co_await reading;
  Future<MailboxMessage> creating = api.createDraft(address, std::move(input));
  MailboxMessage draft = co_await creating;
  auto notifier = live(self);
  // A draft made for another address, or finished after disposal, is still returned to the caller,
  // but the shown list and counters are not its own and stay untouched.
  if (!notifier || notifier->state().localPart != address) co_return draft;
  const MailboxState& current = notifier->state();
  if (current.folder == MailboxFolder::drafts) {
    Messages messages;
    messages.reserve(current.messages.size() + 1);
    messages.push_back(draft);
    messages.insert(messages.end(), current.messages.begin(), current.messages.end());
    notifier->setState(current.copyWith({.messages = std::move(messages)}));
  }
  // Lets go of the strong pointer before the next suspension; otherwise this coroutine would keep
  // the notifier alive until the refresh ends.
  notifier.reset();
  Future<void> refreshing = refreshingMetadata(self, api, address);
  co_await refreshing;
  co_return draft;
}

Future<MailboxMessage> MailboxNotifier::updateDraft(std::string messageId, MailboxDraftInput input) {
  return updatingDraft(weak_from_this(), ref(), std::move(messageId), std::move(input));
}

Future<MailboxMessage> MailboxNotifier::updatingDraft(Self self, platform::Ref ref, std::string messageId,
                                                      MailboxDraftInput input) {
  Future<MailboxApi> reading = mailboxApiOf(ref);
  const MailboxApi api = co_await reading;
  Future<MailboxMessage> storing = api.updateDraft(messageId, std::move(input));
  MailboxMessage draft = co_await storing;
  // The stored draft takes the place of the old entry without moving it, and a list that does not
  // hold it keeps its content.
  if (auto notifier = live(self)) {
    const MailboxState& current = notifier->state();
    Messages messages = current.messages;
    for (MailboxMessage& entry : messages) {
      if (entry.messageId == messageId) entry = draft;
    }
    notifier->setState(current.copyWith({.messages = std::move(messages)}));
  }
  co_return draft;
}

Future<std::string> MailboxNotifier::sendDraft(std::string messageId, std::optional<DateTime> scheduledAt) {
  return sending(weak_from_this(), ref(), std::move(messageId), scheduledAt);
}

Future<std::string> MailboxNotifier::sending(Self self, platform::Ref ref, std::string messageId,
                                             std::optional<DateTime> scheduledAt) {
  update(self, {.isSendingCompose = true});
  Future<std::string> attempt = [](Self self, platform::Ref ref, std::string messageId,
                                   std::optional<DateTime> scheduledAt) -> Future<std::string> {
    Future<MailboxApi> reading = mailboxApiOf(ref);
    const MailboxApi api = co_await reading;
    Future<MailboxSendResult> sendingDraft = api.sendDraft(messageId, scheduledAt);
    MailboxSendResult result = co_await sendingDraft;
    std::string localPart;
    if (auto notifier = live(self)) {
      const MailboxState& current = notifier->state();
      localPart = current.localPart;
      Messages messages;
      // A sent message appears only in the folder it went to, chosen by whether a time was given.
      // With Drafts showing d1 and d2, sending d1 leaves d2; with Sent showing s1, the returned
      // message goes above s1.
      const MailboxFolder shownFolder = scheduledAt ? MailboxFolder::scheduled : MailboxFolder::sent;
      if (result.message && current.folder == shownFolder) messages.push_back(*result.message);
      for (const MailboxMessage& entry : current.messages) {
        // Skips the old entry under the draft's id, so the list does not show the message both as
        // a draft and as sent.
        if (entry.messageId != messageId) messages.push_back(entry);
      }
      notifier->setState(current.copyWith({.messages = std::move(messages), .isSendingCompose = false}));
    }
    // The address is blank when the notifier was gone above, and the refresh then returns without
    // a request.
    Future<void> refreshing = refreshingMetadata(self, api, localPart);
    co_await refreshing;
    co_return result.status;
  }(self, std::move(ref), std::move(messageId), std::move(scheduledAt));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // The attempt has already finished by now, so get() only fetches its stored status.
  if (!failure) co_return attempt.get();
  update(self, {.isSendingCompose = false});
  reportCallFailure(failure, "Failed to send composed message: ", "mailboxProvider.sendDraft");
  std::rethrow_exception(failure);
}

Future<std::optional<std::string>> MailboxNotifier::findSent(std::string messageId) {
  return findingSent(weak_from_this(), ref(), std::move(messageId));
}

Future<std::optional<std::string>> MailboxNotifier::findingSent(Self self, platform::Ref ref, std::string messageId) {
  Future<MailboxApi> reading = mailboxApiOf(ref);
  const MailboxApi api = co_await reading;
  Future<MailboxMessage> fetching = api.getMessage(messageId);
  const MailboxMessage message = co_await fetching;
  // Still a draft means the send did not go through, so the list keeps the entry and the caller
  // can offer to send again.
  if (message.isDraft()) co_return std::nullopt;
  if (auto notifier = live(self)) {
    const MailboxState& current = notifier->state();
    Messages messages;
    for (const MailboxMessage& entry : current.messages) {
      if (entry.messageId != messageId) messages.push_back(entry);
    }
    notifier->setState(current.copyWith({.messages = std::move(messages)}));
  }
  co_return message.isScheduled() ? "scheduled" : "sent";
}

const platform::NotifierProvider<MailboxNotifier> mailboxProvider =
    platform::NotifierProvider<MailboxNotifier>("mailboxProvider").autoDispose();

}  // namespace tessarel
