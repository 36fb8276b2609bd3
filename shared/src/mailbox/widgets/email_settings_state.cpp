/*
 * Holds what was typed, ticked and chosen for the blocked-senders and address views, and turns
 * presses into calls on the notifier behind emailAliasesProvider. The synchronous methods change
 * fields and call the changed callback, while slow work runs as coroutines spawned on the object's
 * scope. Blocklist saves pass through a queue under the address's local part; availability checks,
 * claims and renames ask the notifier directly. After their await, the coroutines log a failure,
 * stop if the token is cancelled, and only then touch members again to report the outcome.
 */
#include "shared/src/mailbox/widgets/email_settings_state.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/save_queue.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/models/email_blocklist.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/widgets/email_settings_rules.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The alias's local part, U+0000, the entry: no local part holds that character.
std::string selectionKey(const EmailAliasView& alias, const std::string& entry) {
  // The separator is added as a char. As the literal "\0" it would count as an empty C string and
  // add nothing, so "ab" with "c" and "a" with "bc" would share a key.
  return alias.localPart + '\0' + entry;
}

}  // namespace

void say(const MailboxConfig::Notice& toast, MailboxToastLevel level, const std::string& message) {
  if (toast) toast(level, message);
}

BlockedSendersState::BlockedSendersState(platform::ProviderContainer& container, MailboxConfig::Notice toast,
                                         std::function<void()> changed)
    : toast_(std::move(toast)), changed_(std::move(changed)) {
  // The container outlives the tab: the application's root one.
  saves_ = Queue::create(
      [&container](const std::string&, Save save) {
        // The queue's key is ignored here because the Save carries the whole alias along with its
        // list.
        return container.notifier(emailAliasesProvider).updateAlias(std::move(save.alias), std::move(save.list));
      },
      {.name = "blocked senders", .describe = [](const std::string& localPart) { return "address " + localPart; }});
}

BlockedSendersState::~BlockedSendersState() = default;

std::vector<EmailAliasView> BlockedSendersState::activeAliases(const EmailAliasesState& state) {
  std::vector<EmailAliasView> active;
  std::ranges::copy_if(state.aliases, std::back_inserter(active),
                       [](const EmailAliasView& alias) { return alias.status == EmailAliasStatus::active; });
  return active;
}

void BlockedSendersState::notify() const {
  if (changed_) changed_();
}

// Plain typing does not notify; only the keystroke that clears a shown error does.
void BlockedSendersState::setEntry(std::string text) {
  entry_ = std::move(text);
  if (!entryError_) return;
  entryError_.reset();
  notify();
}

// An empty optional equals no string, so no address is busy while nothing is being saved.
bool BlockedSendersState::busy(const EmailAliasView& alias) const { return savingLocalPart_ == alias.localPart; }

bool BlockedSendersState::isSelected(const EmailAliasView& alias, const std::string& entry) const {
  return selectedKeys_.contains(selectionKey(alias, entry));
}

// Walks the alias's current list instead of the stored keys, so a tick left over for an entry that
// is no longer listed is not returned. The result keeps the list's order.
std::vector<std::string> BlockedSendersState::selectedEntries(const EmailAliasView& alias) const {
  std::vector<std::string> selected;
  std::ranges::copy_if(alias.blockedSenders, std::back_inserter(selected),
                       [&](const std::string& entry) { return isSelected(alias, entry); });
  return selected;
}

void BlockedSendersState::toggle(const EmailAliasView& alias, const std::string& entry, bool ticked) {
  if (ticked) {
    selectedKeys_.insert(selectionKey(alias, entry));
  } else {
    selectedKeys_.erase(selectionKey(alias, entry));
  }
  notify();
}

// Notifies once after the loop, so ticking a long list causes one change and not one per entry.
void BlockedSendersState::toggleAll(const EmailAliasView& alias, bool ticked) {
  for (const std::string& entry : alias.blockedSenders) {
    if (ticked) {
      selectedKeys_.insert(selectionKey(alias, entry));
    } else {
      selectedKeys_.erase(selectionKey(alias, entry));
    }
  }
  notify();
}

void BlockedSendersState::block(const EmailAliasView& alias) {
  // Checked before the field is emptied, so a press while a save runs loses nothing.
  if (savingLocalPart_) return;
  const std::string typed = entry_;
  // A rejected text stays in the field next to its error; only a valid one goes on to be emptied
  // below.
  if (std::optional<std::string> problem = EmailBlocklist::validateSenderEntry(typed)) {
    entryError_ = std::move(problem);
    notify();
    return;
  }
  const std::string entry = EmailBlocklist::normalizeSenderEntry(typed);
  entry_.clear();
  entryError_.reset();
  notify();
  // The comparison uses the normalized entry. A duplicate ends here with a notice and no save, and
  // the field has already been emptied.
  if (std::ranges::find(alias.blockedSenders, entry) != alias.blockedSenders.end()) {
    say(toast_, MailboxToastLevel::info, entry + " is already blocked.");
    return;
  }
  // A save carries the complete new list, not just the added entry. The raw typed text goes along
  // so that a failure can put it back as it was written.
  std::vector<std::string> list = alias.blockedSenders;
  list.push_back(entry);
  platform::spawn(scope_, saving(alias, std::move(list), "Sender blocked.", typed, scope_.token()));
}

// Sends the entries that stay: with a, b and c blocked, unblocking b saves a and c. The ticks of
// the removed entries go before the save starts and do not come back if it fails. The empty
// restore text means there is nothing to return to the field.
void BlockedSendersState::unblock(const EmailAliasView& alias, const std::vector<std::string>& entries) {
  if (savingLocalPart_ || entries.empty()) return;
  std::vector<std::string> remaining;
  std::ranges::copy_if(alias.blockedSenders, std::back_inserter(remaining),
                       [&](const std::string& entry) { return std::ranges::find(entries, entry) == entries.end(); });
  for (const std::string& entry : entries) selectedKeys_.erase(selectionKey(alias, entry));
  notify();
  platform::spawn(scope_,
                  saving(alias, std::move(remaining), blockedSendersUnblockedText(entries.size()), {}, scope_.token()));
}

// The parameters are taken by value because the coroutine outlives the caller's references. One
// savingLocalPart_ serves the whole tab: while it is set, block and unblock turn back for other
// addresses too.
platform::Future<void> BlockedSendersState::saving(EmailAliasView alias, std::vector<std::string> list,
                                                   std::string message, std::string restore,
                                                   platform::CancellationToken token) {
  savingLocalPart_ = alias.localPart;
  notify();
  // The lambda captures nothing and gets everything as parameters, since a coroutine's parameters
  // live in its frame while captures would die with the closure. Holding the queue by shared_ptr
  // keeps it alive for this attempt even if the state object goes.
  platform::Future<void> attempt = [](std::shared_ptr<Queue> saves, EmailAliasView alias,
                                      std::vector<std::string> list) -> platform::Future<void> {
    // GCC destroys temporaries of a co_await's full expression twice: the future first, then the await.
    const std::string localPart = alias.localPart;
    // The key was copied above because alias is moved away in this same call.
    platform::Future<void> saved = saves->putAndWait(localPart, Save{std::move(alias), std::move(list)});
    co_await saved;
  }(saves_, std::move(alias), std::move(list));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) logError("Failed to update blocked senders: " + describeException(failure).text);
  // A cancelled token means the state may be gone, so no member is read past the await before this
  // check. The log line above uses only locals.
  if (token.isCancelled()) co_return;
  savingLocalPart_.reset();
  if (failure) {
    // Text typed while the save ran wins over the restored one.
    if (entry_.empty()) entry_ = std::move(restore);
    say(toast_, MailboxToastLevel::error, "Failed to update blocked senders.");
  } else {
    say(toast_, MailboxToastLevel::success, message);
  }
  notify();
}

EmailAliasesCardState::EmailAliasesCardState(platform::ProviderContainer& container, MailboxConfig::Notice toast,
                                             Copy copy, std::function<void()> changed)
    : container_(container), toast_(std::move(toast)), copy_(std::move(copy)), changed_(std::move(changed)) {}

EmailAliasesCardState::~EmailAliasesCardState() = default;

void EmailAliasesCardState::notify() const {
  if (changed_) changed_();
}

// Empty without a state or a domain; otherwise the domain "example.com" gives "@example.com".
std::string EmailAliasesCardState::suffix(const EmailAliasesState* state) {
  if (!state || state->domain.empty()) return {};
  return "@" + state->domain;
}

// Keeps the lower-cased text with its spaces and returns it for the field, but checks the trimmed
// form: " Info " is stored as " info " and asked about as "info". Each call drops the previous
// answer and restarts the 400 ms wait, so a quick run of keystrokes leads to one request. Blank
// text starts none.
std::string EmailAliasesCardState::type(std::string text) {
  localPart_ = lowerCaseAscii(text);
  availability_.reset();
  debounce_.cancel();
  const std::string trimmed(trimText(localPart_));
  if (trimmed.empty()) {
    checking_ = false;
  } else {
    debounce_ = platform::Clock::current().timer(std::chrono::milliseconds(400), [this, trimmed] {
      platform::spawn(scope_, checkingAvailability(trimmed, scope_.token()));
    });
  }
  notify();
  return localPart_;
}

// Falls back to the first free target when the chosen one is taken, without changing selected_, so
// the choice applies again once it is free. With no state or no free target, the choice is
// returned as it is.
EmailAliasTarget EmailAliasesCardState::selectedTarget(const EmailAliasesState* state) const {
  if (!state) return selected_;
  const std::vector<EmailAliasTarget> free = state->availableTargets();
  if (free.empty() || std::ranges::find(free, selected_) != free.end()) return selected_;
  return free.front();
}

void EmailAliasesCardState::selectTarget(EmailAliasTarget target) {
  selected_ = target;
  notify();
}

// The availability answer plays no part, so a claim can be sent before the check has finished or
// after it failed.
bool EmailAliasesCardState::canClaim() const { return !claiming_ && !trimText(localPart_).empty(); }

platform::Future<void> EmailAliasesCardState::checkingAvailability(std::string localPart,
                                                                   platform::CancellationToken token) {
  // Numbers the requests so that a slow answer cannot replace a newer one: if request 1 returns
  // after request 2 has started, 1 no longer matches the counter and checking_ stays set for 2.
  const std::uint64_t request = ++availabilityRequest_;
  checking_ = true;
  notify();
  std::optional<EmailAliasAvailability> answer;
  try {
    platform::Future<EmailAliasAvailability> asking =
        container_.notifier(emailAliasesProvider).checkAvailability(localPart);
    answer = co_await asking;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    logError("Failed to check email alias availability: " + describeException(std::current_exception()).text);
  }
  // A later request owns the hint.
  if (token.isCancelled() || request != availabilityRequest_) co_return;
  // After a failed check the answer is empty, so the hint loses its checking state without
  // claiming either result.
  availability_ = std::move(answer);
  checking_ = false;
  notify();
}

void EmailAliasesCardState::claim(const EmailAliasesState* state) {
  if (!canClaim()) return;
  const EmailAliasTarget target = selectedTarget(state);
  // Set before the coroutine is spawned, so a second press is already stopped by canClaim. The
  // target is resolved first and passed along, so a later change of the choice does not affect
  // this claim.
  claiming_ = true;
  notify();
  platform::spawn(scope_, claiming(emailAliasClaimLabel(state && state->isCompany(), target),
                                   std::string(trimText(localPart_)), target, scope_.token()));
}

platform::Future<void> EmailAliasesCardState::claiming(std::string label, std::string localPart,
                                                       EmailAliasTarget target, platform::CancellationToken token) {
  // The copy goes out even after the card went, so it must not be read from the card then.
  const Copy copy = copy_;
  platform::Future<void> attempt = [](platform::ProviderContainer& container, std::string label, std::string localPart,
                                      EmailAliasTarget target, Copy copy) -> platform::Future<void> {
    platform::Future<EmailAliasView> creating =
        container.notifier(emailAliasesProvider).createAlias(std::move(label), localPart, target);
    const EmailAliasView created = co_await creating;
    // Copies the address returned for the created alias, not one assembled from the typed text. A
    // failed creation throws at the await above and leaves the clipboard alone.
    if (copy) copy(created.address);
  }(container_, std::move(label), std::move(localPart), target, copy);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) logError("Failed to claim email alias: " + describeException(failure).text);
  if (token.isCancelled()) co_return;
  claiming_ = false;
  if (failure) {
    say(toast_, MailboxToastLevel::error, emailAliasClaimErrorText(failure, target));
  } else {
    // Only success empties the form; after a failure the typed name stays for another try.
    localPart_.clear();
    availability_.reset();
    say(toast_, MailboxToastLevel::success, "Address claimed and copied");
  }
  notify();
}

// Unlike a claim, a rename sets no busy flag and does not call the changed callback; its outcome
// is reported by toast alone.
void EmailAliasesCardState::rename(EmailAliasView alias, std::string newLocalPart) {
  platform::spawn(scope_, renaming(std::move(alias), std::move(newLocalPart), scope_.token()));
}

platform::Future<void> EmailAliasesCardState::renaming(EmailAliasView alias, std::string newLocalPart,
                                                       platform::CancellationToken token) {
  platform::Future<void> attempt = [](platform::ProviderContainer& container, EmailAliasView alias,
                                      std::string newLocalPart) -> platform::Future<void> {
    // The list argument, which the blocked-senders save fills, is left empty here because only the
    // local part is to change.
    platform::Future<void> updating =
        container.notifier(emailAliasesProvider).updateAlias(std::move(alias), std::nullopt, std::move(newLocalPart));
    co_await updating;
  }(container_, std::move(alias), std::move(newLocalPart));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) logError("Failed to update email alias address: " + describeException(failure).text);
  if (token.isCancelled()) co_return;
  if (failure) {
    say(toast_, MailboxToastLevel::error, emailAliasRenameErrorText(failure));
  } else {
    say(toast_, MailboxToastLevel::success, "Address updated");
  }
}

}  // namespace tessarel
