/*
 * Keeps the input, busy flags and hints of two settings cards, one for blocked senders and one for
 * claiming and renaming addresses, while the aliases themselves are changed through
 * emailAliasesProvider's notifier. Blocking, unblocking and claiming first check a busy guard,
 * then start a coroutine through spawnHeld that holds the controller by shared_ptr. Failures of
 * these and of renaming are turned into values with failureOf, so the steps that release a flag
 * and show a toast run on either outcome. The availability check instead runs in the controller's
 * scope, and a request number decides whose answer counts.
 */
#include "shared/src/mailbox/state/email_settings_controllers.h"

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
#include "shared/src/mailbox/state/email_settings_rules.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The alias's local part, U+0000, the entry: no local part holds that character.
std::string selectionKey(const EmailAliasView& alias, const std::string& entry) {
  // Without the separator the address "ab" with the entry "c" and the address "a" with the entry
  // "bc" would share the key "abc". It is added as a char, since the string literal "\0" would
  // append nothing.
  return alias.localPart + '\0' + entry;
}

}  // namespace

// A caller may pass no toast; the message is then dropped.
void say(const MailboxConfig::Notice& toast, MailboxToastLevel level, const std::string& message) {
  if (toast) toast(level, message);
}

BlockedSendersController::BlockedSendersController() = default;

BlockedSendersController::~BlockedSendersController() = default;

std::shared_ptr<BlockedSendersController::Queue> BlockedSendersController::queue() {
  if (!saves_) {
    // The container outlives the queue's saves: the application's root one.
    platform::ProviderContainer* container = &this->container();
    // The saver captures the container instead of `this`, so a queued save does not need the
    // controller, and it looks the notifier up anew for each save.
    saves_ = Queue::create(
        [container](const std::string&, Save save) {
          return container->notifier(emailAliasesProvider).updateAlias(std::move(save.alias), std::move(save.list));
        },
        {.name = "blocked senders", .describe = [](const std::string& localPart) { return "address " + localPart; }});
  }
  return saves_;
}

std::vector<EmailAliasView> BlockedSendersController::activeAliases(const EmailAliasesState& state) {
  std::vector<EmailAliasView> active;
  std::ranges::copy_if(state.aliases, std::back_inserter(active),
                       [](const EmailAliasView& alias) { return alias.status == EmailAliasStatus::active; });
  return active;
}

// One text serves all aliases, hence the unused parameter; errors, in contrast, are kept per local
// part.
std::string BlockedSendersController::entry(const EmailAliasView&) const { return entry_; }

void BlockedSendersController::setEntry(const EmailAliasView& alias, std::string text) {
  entry_ = std::move(text);
  // Listeners are told only when an error disappears; typing by itself announces nothing.
  if (entryErrors_.erase(alias.localPart) > 0) changed();
}

std::optional<std::string> BlockedSendersController::entryError(const EmailAliasView& alias) const {
  const auto error = entryErrors_.find(alias.localPart);
  return error == entryErrors_.end() ? std::nullopt : std::optional(error->second);
}

// False for every alias while nothing is saved, as an empty optional equals no string. It answers
// for this alias alone, whereas block and unblock refuse while any address is being saved.
bool BlockedSendersController::busy(const EmailAliasView& alias) const { return savingLocalPart_ == alias.localPart; }

bool BlockedSendersController::isSelected(const EmailAliasView& alias, const std::string& entry) const {
  return selectedKeys_.contains(selectionKey(alias, entry));
}

// Goes through the alias's list and not through the ticked keys, so a ticked entry that has left
// the list is not answered, and the result has the list's order.
std::vector<std::string> BlockedSendersController::selectedEntries(const EmailAliasView& alias) const {
  std::vector<std::string> selected;
  std::ranges::copy_if(alias.blockedSenders, std::back_inserter(selected),
                       [&](const std::string& entry) { return isSelected(alias, entry); });
  return selected;
}

void BlockedSendersController::toggle(const EmailAliasView& alias, const std::string& entry, bool ticked) {
  if (ticked) {
    selectedKeys_.insert(selectionKey(alias, entry));
  } else {
    selectedKeys_.erase(selectionKey(alias, entry));
  }
  changed();
}

void BlockedSendersController::toggleAll(const EmailAliasView& alias, bool ticked) {
  for (const std::string& entry : alias.blockedSenders) {
    if (ticked) {
      selectedKeys_.insert(selectionKey(alias, entry));
    } else {
      selectedKeys_.erase(selectionKey(alias, entry));
    }
  }
  // Once for the whole list, where calling toggle for each entry would notify once per entry.
  changed();
}

void BlockedSendersController::block(const EmailAliasView& alias, MailboxConfig::Notice toast) {
  // Checked before the field is emptied, so a press while a save runs loses nothing.
  if (savingLocalPart_) return;
  // Kept as typed: entry_ is emptied below, and a failed save puts this text back, not the
  // normalised form.
  const std::string typed = entry(alias);
  if (std::optional<std::string> problem = EmailBlocklist::validateSenderEntry(typed)) {
    // The field keeps its text here, so the user can correct it next to the error.
    entryErrors_[alias.localPart] = std::move(*problem);
    changed();
    return;
  }
  // From here on the name hides the method entry(), which is called above.
  const std::string entry = EmailBlocklist::normalizeSenderEntry(typed);
  entry_.clear();
  entryErrors_.erase(alias.localPart);
  changed();
  // Compared in normalised form. A duplicate ends with a notice and no save, with the field
  // already emptied.
  if (std::ranges::find(alias.blockedSenders, entry) != alias.blockedSenders.end()) {
    say(toast, MailboxToastLevel::info, entry + " is already blocked.");
    return;
  }
  // A save sends the whole list, not just the new entry: with a and b blocked, adding c sends [a,
  // b, c].
  std::vector<std::string> list = alias.blockedSenders;
  list.push_back(entry);
  spawnHeld(
      saving(self<BlockedSendersController>(), alias, std::move(list), "Sender blocked.", typed, std::move(toast)));
}

void BlockedSendersController::unblock(const EmailAliasView& alias, const std::vector<std::string>& entries,
                                       MailboxConfig::Notice toast) {
  if (savingLocalPart_ || entries.empty()) return;
  std::vector<std::string> remaining;
  std::ranges::copy_if(alias.blockedSenders, std::back_inserter(remaining),
                       [&](const std::string& entry) { return std::ranges::find(entries, entry) == entries.end(); });
  // A key left behind would show the entry as ticked again if it were blocked once more later.
  for (const std::string& entry : entries) selectedKeys_.erase(selectionKey(alias, entry));
  changed();
  // Nothing was typed for an unblock, so the text to restore is empty and a failure leaves the
  // field as it is.
  spawnHeld(saving(self<BlockedSendersController>(), alias, std::move(remaining),
                   blockedSendersUnblockedText(entries.size()), {}, std::move(toast)));
}

platform::Future<void> BlockedSendersController::saving(std::shared_ptr<BlockedSendersController> self,
                                                        EmailAliasView alias, std::vector<std::string> list,
                                                        std::string message, std::string restore,
                                                        MailboxConfig::Notice toast) {
  // Until the reset below, block and unblock return early. Each save sends a complete list built
  // from the alias it was given, so two built from the same alias would undo each other: from [a],
  // adding b and then c would end as [a, c].
  self->savingLocalPart_ = alias.localPart;
  self->changed();
  // The inner coroutine gathers whatever the save throws into `attempt`, which failureOf turns
  // into an exception_ptr, null on success. Its inputs are parameters because the lambda object,
  // and captures with it, would be gone after this statement.
  platform::Future<void> attempt = [](std::shared_ptr<Queue> saves, EmailAliasView alias,
                                      std::vector<std::string> list) -> platform::Future<void> {
    // GCC destroys temporaries of a co_await's full expression twice: the future first, then the await.
    const std::string localPart = alias.localPart;
    // The key is copied beforehand because alias is moved within this same call, and the order in
    // which arguments are evaluated is not fixed.
    platform::Future<void> saved = saves->putAndWait(localPart, Save{std::move(alias), std::move(list)});
    co_await saved;
  }(self->queue(), std::move(alias), std::move(list));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) logError("Failed to update blocked senders: " + describeException(failure).text);
  // Reset on success and failure alike; a flag left set would make block and unblock ignore every
  // later press.
  self->savingLocalPart_.reset();
  if (failure) {
    // The typed text returns only to an empty field; whatever the user entered during the save
    // stays.
    if (self->entry_.empty()) self->entry_ = std::move(restore);
    say(toast, MailboxToastLevel::error, blockedSendersErrorText(failure));
  } else {
    say(toast, MailboxToastLevel::success, message);
  }
  self->changed();
}

// Typed text, errors and ticks go with the controller once nothing watches it; a running save
// still holds the object through its shared_ptr.
const platform::NotifierProvider<BlockedSendersController> blockedSendersControllerProvider =
    platform::NotifierProvider<BlockedSendersController>("blockedSendersControllerProvider").autoDispose();

// With no state loaded or no domain known the suffix is empty, not a lone "@".
std::string EmailAliasesCardController::suffix(const EmailAliasesState* state) {
  if (!state || state->domain.empty()) return {};
  return "@" + state->domain;
}

// Answers the text as it is kept, so the caller can show it in the field: "Sales" comes back as
// "sales".
std::string EmailAliasesCardController::type(std::string text) {
  localPart_ = lowerCaseAscii(text);
  availability_.reset();
  // Each keystroke cancels the waiting timer, so a check starts 400 ms after the last one: keys at
  // 0, 150 and 300 ms lead to a single check at 700 ms.
  debounce_.cancel();
  // Only the check uses the trimmed text; localPart_ keeps its spaces, and claim trims it again.
  const std::string trimmed(trimText(localPart_));
  if (trimmed.empty()) {
    checking_ = false;
  } else {
    debounce_ = platform::Clock::current().timer(std::chrono::milliseconds(400), [this, trimmed] {
      // A read of what the card shows: it dies with the controller.
      platform::spawn(scope(),
                      checkingAvailability(self<EmailAliasesCardController>(), trimmed, ++availabilityRequest_));
    });
  }
  changed();
  return localPart_;
}

// Falls back to the first free target without changing selected_, so the user's choice counts
// again once it is free. With no state or nothing free, the choice is answered unchanged.
EmailAliasTarget EmailAliasesCardController::selectedTarget(const EmailAliasesState* state) const {
  if (!state) return selected_;
  const std::vector<EmailAliasTarget> free = state->availableTargets();
  if (free.empty() || std::ranges::find(free, selected_) != free.end()) return selected_;
  return free.front();
}

void EmailAliasesCardController::selectTarget(EmailAliasTarget target) {
  selected_ = target;
  changed();
}

// Text made up of spaces cannot be claimed. The availability hint is not consulted, so a claim may
// go out before a check has answered.
bool EmailAliasesCardController::canClaim() const { return !claiming_ && !trimText(localPart_).empty(); }

platform::Future<void> EmailAliasesCardController::checkingAvailability(
    std::shared_ptr<EmailAliasesCardController> self, std::string localPart, std::uint64_t request) {
  self->checking_ = true;
  self->changed();
  std::optional<EmailAliasAvailability> answer;
  try {
    platform::Future<EmailAliasAvailability> asking =
        self->container().notifier(emailAliasesProvider).checkAvailability(localPart);
    answer = co_await asking;
  } catch (const platform::CancelledError&) {
    // Without this clause the catch-all below would log a cancelled check as a failed one.
    throw;
  } catch (...) {
    // The failure is only logged: `answer` stays empty, so the latest request clears the hint and
    // ends the checking state below.
    logError("Failed to check email alias availability: " + describeException(std::current_exception()).text);
  }
  // A later request owns the hint.
  if (request != self->availabilityRequest_) co_return;
  // Only the latest request gets here. If request 1 answers after request 2 has started, it leaves
  // above and does not touch checking_, which then belongs to request 2.
  self->availability_ = std::move(answer);
  self->checking_ = false;
  self->changed();
}

void EmailAliasesCardController::claim(const EmailAliasesState* state, MailboxConfig::Notice toast, Copy copy) {
  if (!canClaim()) return;
  // Settled once, so that the label, the request and a possible error text name the same target
  // even if the selection changes meanwhile.
  const EmailAliasTarget target = selectedTarget(state);
  // Set before the coroutine is started, so a second press already finds canClaim() false.
  claiming_ = true;
  changed();
  spawnHeld(claimingAlias(self<EmailAliasesCardController>(), emailAliasClaimLabel(state && state->isCompany(), target),
                          std::string(trimText(localPart_)), target, std::move(toast), std::move(copy)));
}

platform::Future<void> EmailAliasesCardController::claimingAlias(std::shared_ptr<EmailAliasesCardController> self,
                                                                 std::string label, std::string localPart,
                                                                 EmailAliasTarget target, MailboxConfig::Notice toast,
                                                                 Copy copy) {
  platform::Future<void> attempt = [](platform::ProviderContainer& container, std::string label, std::string localPart,
                                      EmailAliasTarget target, Copy copy) -> platform::Future<void> {
    platform::Future<EmailAliasView> creating =
        container.notifier(emailAliasesProvider).createAlias(std::move(label), localPart, target);
    const EmailAliasView created = co_await creating;
    // Copies the address the server answered, not one put together from the typed text, and only
    // after the alias was created.
    if (copy) copy(created.address);
  }(self->container(), std::move(label), std::move(localPart), target, std::move(copy));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) logError("Failed to claim email alias: " + describeException(failure).text);
  self->claiming_ = false;
  if (failure) {
    say(toast, MailboxToastLevel::error, emailAliasClaimErrorText(failure, target));
  } else {
    // Emptied on success only; after a failure the typed local part stays for another try.
    self->localPart_.clear();
    self->availability_.reset();
    say(toast, MailboxToastLevel::success, "Address claimed and copied");
  }
  self->changed();
}

void EmailAliasesCardController::rename(EmailAliasView alias, std::string newLocalPart, MailboxConfig::Notice toast) {
  // Renaming sets no busy flag and does not call changed(); the outcome is told through the toast
  // and, on failure, the log.
  spawnHeld(renaming(self<EmailAliasesCardController>(), std::move(alias), std::move(newLocalPart), std::move(toast)));
}

platform::Future<void> EmailAliasesCardController::renaming(std::shared_ptr<EmailAliasesCardController> self,
                                                            EmailAliasView alias, std::string newLocalPart,
                                                            MailboxConfig::Notice toast) {
  platform::Future<void> attempt = [](platform::ProviderContainer& container, EmailAliasView alias,
                                      std::string newLocalPart) -> platform::Future<void> {
    // The second argument is where the blocked-senders save passes its list; a rename passes none
    // and gives the new local part instead.
    platform::Future<void> updating =
        container.notifier(emailAliasesProvider).updateAlias(std::move(alias), std::nullopt, std::move(newLocalPart));
    co_await updating;
  }(self->container(), std::move(alias), std::move(newLocalPart));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) logError("Failed to update email alias address: " + describeException(failure).text);
  if (failure) {
    say(toast, MailboxToastLevel::error, emailAliasRenameErrorText(failure));
  } else {
    say(toast, MailboxToastLevel::success, "Address updated");
  }
}

const platform::NotifierProvider<EmailAliasesCardController> emailAliasesCardControllerProvider =
    platform::NotifierProvider<EmailAliasesCardController>("emailAliasesCardControllerProvider").autoDispose();

}  // namespace tessarel
