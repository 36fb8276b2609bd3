/*
 * Keeps the company's or user's inbound addresses as one loaded list and carries changes to the
 * server. The changing methods hand a weak reference to the notifier and its ref to static
 * coroutines, which therefore do not touch a notifier disposed while they wait. A write sends
 * first, reads the list back if the answer was lost, then patches the loaded list and publishes
 * the change. A write that fails throws at its co_await, so the patching and publishing after it
 * are skipped. The state is looked up after the last wait, since another call may have replaced it
 * meanwhile.
 */
#include "shared/src/mailbox/providers/email_aliases_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/signed_in_calls.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {
namespace {

using platform::Future;
using EmailAliasesValue = platform::AsyncValue<EmailAliasesState>;

Future<EmailAliasesApi> emailAliasesApiOf(platform::Ref ref) { return readApiOverClient<EmailAliasesApi>(ref); }

// The loaded state of a notifier still there, or null.
const EmailAliasesState* loaded(const std::shared_ptr<EmailAliasesNotifier>& notifier) {
  // Null covers a notifier that is gone, one that is disposed and a state without a value. The
  // result points into the notifier's state, so callers hold the shared_ptr while using it and
  // build the next state before setState replaces this one.
  return notifier && notifier->mounted() ? notifier->state().value() : nullptr;
}

}  // namespace

EmailAliasesState EmailAliasesState::copyWith(std::vector<EmailAliasView> aliases) const {
  EmailAliasesState next = *this;
  next.aliases = std::move(aliases);
  return next;
}

// An address that has the target but is not active is passed over, even when it comes first. The
// result is a copy and outlives the state.
std::optional<EmailAliasView> EmailAliasesState::aliasFor(EmailAliasTarget target) const {
  const auto found = std::find_if(aliases.begin(), aliases.end(), [target](const EmailAliasView& alias) {
    return alias.status == EmailAliasStatus::active && alias.target == target;
  });
  return found != aliases.end() ? std::optional<EmailAliasView>(*found) : std::nullopt;
}

std::vector<EmailAliasTarget> EmailAliasesState::availableTargets() const {
  std::vector<EmailAliasTarget> targets;
  for (const EmailAliasTarget target : EmailAliasTarget::values()) {
    // Asking aliasFor keeps the two answers in step: a target whose addresses are all inactive is
    // offered again.
    if (!aliasFor(target)) targets.push_back(target);
  }
  return targets;
}

Future<EmailAliasesState> EmailAliasesNotifier::build() { return load(ref()); }

// Static and without a self, so that build() and refresh() can share it; it returns the state and
// leaves setting it to them.
Future<EmailAliasesState> EmailAliasesNotifier::load(platform::Ref ref) {
  Future<EmailAliasList> loading = reportedApiCall<EmailAliasList>(
      emailAliasesApiOf(ref), [](const EmailAliasesApi& api) { return api.listAliases(); },
      "Failed to load email aliases: ", "emailAliasesProvider");
  EmailAliasList list = co_await loading;
  co_return EmailAliasesState{.aliases = std::move(list.aliases),
                              .domain = std::move(list.domain),
                              .scope = std::move(list.scope),
                              .canManage = list.canManage};
}

Future<void> EmailAliasesNotifier::refresh() { return refreshNotifier(weak_from_this(), ref(), &load); }

Future<EmailAliasView> EmailAliasesNotifier::createAlias(std::string label, std::string localPart,
                                                         EmailAliasTarget target) {
  // The weak reference and the ref are taken now, while the notifier is surely there; the
  // coroutine goes on without `this`.
  return creating(weak_from_this(), ref(), std::move(label), std::move(localPart), target);
}

Future<EmailAliasView> EmailAliasesNotifier::creating(Self self, platform::Ref ref, std::string label,
                                                      std::string localPart, EmailAliasTarget target) {
  Future<EmailAliasesApi> reading = emailAliasesApiOf(ref);
  const EmailAliasesApi api = co_await reading;
  // A claim whose answer was lost landed when the list holds the address asked for.
  Future<EmailAliasView> creatingAlias =
      foundOutIfLost<EmailAliasView>(api.createAlias(label, localPart, target), [self, api, label, localPart, target] {
        return readingBack(self, api, [label, localPart, target](const EmailAliasView& alias) {
          // With a local part the address itself decides. Without one there is no address to look
          // for, so target and label have to identify it.
          return localPart.empty() ? alias.target == target && alias.label == label : alias.localPart == localPart;
        });
      });
  EmailAliasView created = co_await creatingAlias;
  auto notifier = self.lock();
  if (const EmailAliasesState* current = loaded(notifier)) {
    std::vector<EmailAliasView> aliases{created};
    for (const EmailAliasView& entry : current->aliases) {
      // Dropping the entry of the same local part keeps the new address from standing twice, which
      // would happen after a read-back, as the list then holds it already: [a, b] with b created
      // becomes [b, a].
      if (entry.localPart != created.localPart) aliases.push_back(entry);
    }
    notifier->setState(EmailAliasesValue::data(current->copyWith(std::move(aliases))));
  }
  // Stands outside the block above because listeners elsewhere need the news even when no list is
  // loaded here. The mounted check comes first, since the container is reached through the ref.
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::emailAlias, created.localPart});
  co_return created;
}

Future<std::optional<EmailAliasView>> EmailAliasesNotifier::readingBack(
    Self self, EmailAliasesApi api, std::function<bool(const EmailAliasView&)> wanted) {
  Future<EmailAliasList> listing = api.listAliases();
  EmailAliasList list = co_await listing;
  std::optional<EmailAliasView> found;
  for (const EmailAliasView& alias : list.aliases) {
    // No break, so a later match replaces an earlier one. `found` is a copy, which lets the list
    // be moved into the state below.
    if (wanted(alias)) found = alias;
  }
  // What was read is what the server holds now.
  auto notifier = self.lock();
  if (const EmailAliasesState* current = loaded(notifier)) {
    // Happens whether or not the write landed, so the list is up to date even when the caller gets
    // a failure. Domain, scope and canManage stay as loaded.
    notifier->setState(EmailAliasesValue::data(current->copyWith(std::move(list.aliases))));
  }
  co_return found;
}

Future<void> EmailAliasesNotifier::updateAlias(EmailAliasView alias,
                                               std::optional<std::vector<std::string>> blockedSenders,
                                               std::optional<std::string> newLocalPart) {
  // Of the alias passed in, just the local part is used; edits to its other fields are not sent.
  return updating(weak_from_this(), ref(), alias.localPart, std::move(blockedSenders), std::move(newLocalPart));
}

Future<void> EmailAliasesNotifier::updating(Self self, platform::Ref ref, std::string localPart,
                                            std::optional<std::vector<std::string>> blockedSenders,
                                            std::optional<std::string> newLocalPart) {
  Future<EmailAliasesApi> reading = emailAliasesApiOf(ref);
  const EmailAliasesApi api = co_await reading;
  // A change whose answer was lost landed when the address holds it.
  Future<EmailAliasView> updatingAlias = foundOutIfLost<EmailAliasView>(
      api.updateAlias(localPart, blockedSenders, newLocalPart), [self, api, localPart, blockedSenders, newLocalPart] {
        return readingBack(self, api, [localPart, blockedSenders, newLocalPart](const EmailAliasView& alias) {
          // Renaming "a" to "b" looks for "b"; without a new name it looks for "a". Blocked
          // senders are compared when they were part of the change, and the order of the entries
          // counts.
          return alias.localPart == newLocalPart.value_or(localPart) &&
                 (!blockedSenders || alias.blockedSenders == *blockedSenders);
        });
      });
  const EmailAliasView updated = co_await updatingAlias;
  auto notifier = self.lock();
  if (const EmailAliasesState* current = loaded(notifier)) {
    std::vector<EmailAliasView> aliases = current->aliases;
    for (EmailAliasView& entry : aliases) {
      // Matched by the local part from before the change, since the loaded list still has that one
      // while `updated` may carry the new. After a read-back of a rename nothing matches, and the
      // list already holds the new entry.
      if (entry.localPart == localPart) entry = updated;
    }
    notifier->setState(EmailAliasesValue::data(current->copyWith(std::move(aliases))));
  }
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::emailAlias, localPart});
}

Future<EmailAliasAvailability> EmailAliasesNotifier::checkAvailability(std::string localPart) {
  // Needs no weak self: the check neither reads nor changes the list, and a failure passes
  // straight to the caller.
  return checking(ref(), std::move(localPart));
}

Future<EmailAliasAvailability> EmailAliasesNotifier::checking(platform::Ref ref, std::string localPart) {
  Future<EmailAliasesApi> reading = emailAliasesApiOf(ref);
  const EmailAliasesApi api = co_await reading;
  Future<EmailAliasAvailability> checkingAlias = api.checkAvailability(std::move(localPart));
  co_return co_await checkingAlias;
}

// With autoDispose the notifier can go away while a call waits for its answer, which is what the
// weak references and mounted checks above are for.
const platform::AsyncNotifierProvider<EmailAliasesNotifier> emailAliasesProvider =
    platform::AsyncNotifierProvider<EmailAliasesNotifier>("emailAliasesProvider").autoDispose();

}  // namespace tessarel
