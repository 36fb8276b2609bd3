/*
 * Keeps what the user has picked on the mailbox screen and turns it into calls on the mailbox
 * notifier. The setters for address, folder, label and unread filter store the pick, announce it
 * with changed() and reload; load() then sends all the current picks together. Longer work runs in
 * static coroutines that hold the controller by shared pointer and take their arguments by value,
 * since the caller's references may be gone once they resume. After a wait they check mounted()
 * before touching the controller again.
 */
#include "shared/src/mailbox/state/mailbox_controller.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"

namespace tessarel {
namespace {

using platform::Future;

// The notifier logs a failure; the user hears of it here.
Future<void> reporting(Future<void> work, MailboxConfig config, std::string failure) {
  // The failure comes back as a value, a cancellation included, so cancellations are filtered out
  // here; without that, abandoned work would raise an error toast.
  const std::exception_ptr failed = co_await platform::failureOf(work, platform::Cancellation::returned);
  if (failed && !platform::AsyncError{failed, {}}.isCancellation()) config.toast(MailboxToastLevel::error, failure);
}

}  // namespace

// The debounce callback reads searchConfig_ when it fires, not when it is set up, so it uses the
// config from the latest typeSearch().
MailboxController::MailboxController(std::string initialAlias)
    : alias_(initialAlias.empty() ? std::nullopt : mailboxInitialAlias(initialAlias)),
      debounce_([this] { load(false, searchConfig_); }) {}

void MailboxController::chooseAlias(const std::vector<EmailAliasView>& aliases, const MailboxConfig& config) {
  const std::optional<std::string> chosen = mailboxDefaultAlias(aliases, alias_);
  // An address named by the route can equal the choice before anything was loaded, hence the
  // loaded_ test. With "sales" from the route, the first call loads its list and later calls with
  // the same choice do nothing.
  if (!chosen || (loaded_ && chosen == alias_)) return;
  setAlias(*chosen, config);
}

void MailboxController::setAlias(const std::string& localPart, const MailboxConfig& config) {
  if (mailboxInitialAlias(localPart).value_or("").empty()) return;
  alias_ = localPart;
  changed();
  reload(config);
}

// Folder and label exclude each other: picking a folder drops the label, and selectLabel() widens
// the folder to all.
void MailboxController::selectFolder(MailboxFolder folder, const MailboxConfig& config) {
  folder_ = folder;
  label_.reset();
  changed();
  reload(config);
}

void MailboxController::selectLabel(const std::string& label, const MailboxConfig& config) {
  folder_ = MailboxFolder::all;
  label_ = label;
  changed();
  reload(config);
}

void MailboxController::setUnreadOnly(bool unreadOnly, const MailboxConfig& config) {
  unreadOnly_ = unreadOnly;
  changed();
  reload(config);
}

void MailboxController::typeSearch(std::string text, const MailboxConfig& config) {
  // Unchanged text must not restart the wait or cause another load.
  if (text == query_) return;
  // The text is stored at once, so a folder picked during the wait already loads with it.
  query_ = std::move(text);
  searchConfig_ = config;
  debounce_.changed();
}

void MailboxController::reload(const MailboxConfig& config) { load(false, config); }

void MailboxController::loadMore(const MailboxConfig& config) { load(true, config); }

void MailboxController::load(bool append, const MailboxConfig& config) {
  if (!alias_ || alias_->empty()) return;
  // Marks that a load was asked for, not that it succeeded: after a failure, chooseAlias() with
  // the same address does not try again.
  loaded_ = true;
  MailboxNotifier& mailbox = container().notifier(mailboxProvider);
  spawnHeld(reporting(mailbox.listMessages(*alias_, append, folder_, label_.value_or(""), query_, unreadOnly_), config,
                      "Failed to load messages."));
}

void MailboxController::open(const MailboxMessage& message, const MailboxConfig& config) {
  // Settled before the work starts, because the folder may change while the request runs.
  const bool draft = folder_ == MailboxFolder::drafts || message.isDraft();
  spawnHeld(opening(self<MailboxController>(), message, draft, config));
}

Future<void> MailboxController::opening(std::shared_ptr<MailboxController> self, MailboxMessage message, bool draft,
                                        MailboxConfig config) {
  MailboxNotifier& mailbox = self->container().notifier(mailboxProvider);
  Future<void> reading = draft ? mailbox.getMessage(message.messageId) : mailbox.loadThread(message.messageId);
  const std::exception_ptr failure = co_await platform::failureOf(reading, platform::Cancellation::returned);
  // The view may have gone during the wait; then neither a toast nor a change of state follows.
  if (!self->mounted()) co_return;
  if (failure) {
    if (!platform::AsyncError{failure, {}}.isCancellation()) {
      config.toast(MailboxToastLevel::error, draft ? "Failed to open the draft." : "Failed to open the message.");
    }
    co_return;
  }
  if (draft) {
    // The notifier leaves the message it read in its own state, so the draft is picked up from
    // there. changed() comes after it is stored, so that views find it when they look.
    self->draftToEdit_ = self->container().read(mailboxProvider).selectedMessage;
    self->changed();
    co_return;
  }
  // A message already read needs no write and no refresh of the metadata.
  if (!message.isUnread()) co_return;
  try {
    co_await self->container().notifier(mailboxProvider).markRead(message.messageId);
    if (!self->mounted()) co_return;
    co_await self->container().notifier(mailboxProvider).refreshMetadata();
  } catch (...) {
    // The thread is open; a mark that did not hold shows again on the next load.
  }
}

// Emptied as it is handed over, so a view that rebuilds can't open the composer twice on one
// draft.
std::optional<MailboxMessage> MailboxController::takeDraftToEdit() { return std::exchange(draftToEdit_, std::nullopt); }

void MailboxController::composerClosed(const MailboxConfig& config) {
  // The draft is still the notifier's selected message from when it was opened, so closing the
  // thread clears it too.
  closeThread();
  reload(config);
}

void MailboxController::closeThread() { container().notifier(mailboxProvider).clearSelection(); }

void MailboxController::toggleSelection(const std::string& messageId) {
  container().notifier(mailboxProvider).toggleMessageSelection(messageId);
}

void MailboxController::selectAll() { container().notifier(mailboxProvider).selectAllMessages(); }

void MailboxController::clearSelection() { container().notifier(mailboxProvider).clearMessageSelection(); }

void MailboxController::trash(const MailboxMessage& message, const MailboxConfig& config) {
  // The folder on show decides the direction: in Trash the same action restores.
  spawnHeld(trashing(self<MailboxController>(), message.messageId, folder_ == MailboxFolder::trash, config));
}

Future<void> MailboxController::trashing(std::shared_ptr<MailboxController> self, std::string id, bool restoring,
                                         MailboxConfig config) {
  const MailboxBatchOp op = restoring ? MailboxBatchOp::restore : MailboxBatchOp::trash;
  std::vector<std::string> ids;
  ids.push_back(id);
  Future<void> applying = self->container().notifier(mailboxProvider).batchApply(op, std::move(ids));
  const std::exception_ptr failure = co_await platform::failureOf(applying, platform::Cancellation::returned);
  if (failure) {
    if (!platform::AsyncError{failure, {}}.isCancellation())
      config.toast(MailboxToastLevel::error, "Failed to update the message.");
    co_return;
  }
  // Comes before the mounted() test, so the user hears the result even after leaving the screen.
  config.toast(MailboxToastLevel::success, restoring ? "Message restored." : "Moved to trash.");
  if (!self->mounted()) co_return;
  const MailboxState& state = self->container().read(mailboxProvider);
  // Compares ids because another message may have been opened meanwhile; that one stays open.
  if (state.selectedMessage && state.selectedMessage->messageId == id) self->closeThread();
}

void MailboxController::batch(MailboxBatchOp op, std::optional<std::string> label, const MailboxConfig& config) {
  MailboxNotifier& mailbox = container().notifier(mailboxProvider);
  // No ids are passed, which stands for the ticked messages; trashing() names its single message
  // instead.
  spawnHeld(reporting(mailbox.batchApply(op, std::nullopt, std::move(label)), config, "Failed to update messages."));
}

void MailboxController::toggleStar(const MailboxMessage& message) {
  // Runs without reporting(), so no toast comes from here.
  spawnHeld(container().notifier(mailboxProvider).toggleStar(message));
}

const platform::NotifierProviderFamily<MailboxController, std::string> mailboxControllerProvider(
    "mailboxControllerProvider");

}  // namespace tessarel
