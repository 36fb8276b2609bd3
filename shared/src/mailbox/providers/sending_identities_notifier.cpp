/*
 * Runs the sending-identity operations on the server and keeps the loaded list in step with the
 * answers. Create, update, test and set-default go through `changing`, which gets an API object,
 * makes the call, applies the answer with applyLocally, publishes the change and returns the
 * answer. Delete and clear-default, whose calls answer no value, follow the same order by hand.
 * These operations hold the notifier weakly while they wait, so a late answer finds out whether it
 * is still there. Presets and the OAuth start only pass the server's answer on.
 */
#include "shared/src/mailbox/providers/sending_identities_notifier.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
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
using SendingIdentitiesValue = platform::AsyncValue<SendingIdentitiesState>;
using Identities = std::vector<SendingIdentityView>;

Future<SendingIdentitiesApi> sendingIdentitiesApiOf(platform::Ref ref) {
  return readApiOverClient<SendingIdentitiesApi>(ref);
}

// Every entry with the identity's id replaced by it; an id not in the list adds nothing.
Identities replaced(Identities list, const SendingIdentityView& identity) {
  for (SendingIdentityView& entry : list) {
    if (entry.id == identity.id) entry = identity;
  }
  return list;
}

// Only the identity of `id` is the default ("" makes none the default).
Identities withDefault(Identities list, const std::string& id) {
  // Rewrites the flag of every entry, so an earlier default loses it: for the ids a, b, c and the
  // id b the flags become false, true, false.
  for (SendingIdentityView& entry : list) entry = entry.copyWith(entry.id == id);
  return list;
}

// What a change published to the change hub names.
void publishIdentityChange(const platform::Ref& ref, const std::string& id, bool removed = false) {
  // The container is reached only while the provider is mounted; an operation that ends after
  // disposal publishes nothing.
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::sendingIdentity, id, removed});
}

// What a write whose answer was lost looks for in the list read again: the identity it made or changed.
using Wanted = std::function<bool(const SendingIdentityView&)>;

// The list read again, which becomes the state, and the identity `wanted` finds in it.
Future<std::optional<SendingIdentityView>> readingBack(std::weak_ptr<SendingIdentitiesNotifier> self,
                                                       SendingIdentitiesApi api, Wanted wanted) {
  // The future is named before it is awaited, so the co_await expression holds no temporary
  // future. The coroutines below keep to this too.
  Future<SendingIdentityList> listing = api.listIdentities();
  SendingIdentityList list = co_await listing;
  std::optional<SendingIdentityView> found;
  for (const SendingIdentityView& identity : list.identities) {
    // Copied out, because the list itself is moved into the state below. If several match, the
    // last one is kept.
    if (wanted(identity)) found = identity;
  }
  // Checked only now, since the notifier may have gone during the wait. The new list needs a
  // loaded state to take scope and canManage from; `found` is answered either way.
  if (auto notifier = self.lock(); notifier && notifier->mounted()) {
    if (const SendingIdentitiesState* current = notifier->state().value()) {
      notifier->setState(SendingIdentitiesValue::data(current->copyWith(std::move(list.identities))));
    }
  }
  co_return found;
}

// The operation's server call, then the local change of its answer, published under the id `idOf` names. With
// `wanted`, a call whose answer was lost reads the list again to find out whether it landed.
template <class T, class Call, class Change, class IdOf>
Future<T> changing(std::weak_ptr<SendingIdentitiesNotifier> self, platform::Ref ref, Call call, Change change,
                   IdOf idOf, Wanted wanted = {}) {
  Future<SendingIdentitiesApi> reading = sendingIdentitiesApiOf(ref);
  const SendingIdentitiesApi api = co_await reading;
  // `api` and `call` live in this coroutine's frame, so what the call captured, such as a
  // password, lasts until the answer is in.
  Future<T> calling = call(api);
  // Reading back yields a SendingIdentityView, so this branch must not be compiled for
  // SendingIdentityTestResult. Without `wanted` the call is awaited as it is.
  if constexpr (std::is_same_v<T, SendingIdentityView>) {
    if (wanted)
      calling = foundOutIfLost<T>(std::move(calling), [self, api, wanted] { return readingBack(self, api, wanted); });
  }
  // A failure is thrown here: neither the local change nor the publishing runs, and the caller's
  // future carries the error.
  T answer = co_await calling;
  // Before the publishing, so that whoever reacts to the event can already read the changed list,
  // if one is loaded.
  change(self, answer);
  publishIdentityChange(ref, idOf(answer));
  co_return answer;
}

}  // namespace

SendingIdentitiesState SendingIdentitiesState::copyWith(Identities list) const {
  SendingIdentitiesState next = *this;
  next.identities = std::move(list);
  return next;
}

// Runs after the server's answer, when the notifier may be destroyed, disposed or without a list;
// in each of these cases the change is dropped. That is why it is static and takes a weak pointer.
void SendingIdentitiesNotifier::applyLocally(const Self& self, const std::function<Identities(Identities)>& change) {
  auto notifier = self.lock();
  if (!notifier || !notifier->mounted()) return;
  // The list is read now, not when the operation began, so overlapping operations build on each
  // other: if a delete of a is applied while an update of b waits, the update works on the list
  // without a.
  const SendingIdentitiesState* current = notifier->state().value();
  if (!current) return;
  notifier->setState(SendingIdentitiesValue::data(current->copyWith(change(current->identities))));
}

Future<SendingIdentitiesState> SendingIdentitiesNotifier::build() { return load(ref()); }

// Static and given only the ref, so that build can call it directly and refresh can hand it on as
// a plain function.
Future<SendingIdentitiesState> SendingIdentitiesNotifier::load(platform::Ref ref) {
  Future<SendingIdentityList> loading = reportedApiCall<SendingIdentityList>(
      sendingIdentitiesApiOf(ref), [](const SendingIdentitiesApi& api) { return api.listIdentities(); },
      "Failed to load sending identities: ", "sendingIdentitiesProvider");
  SendingIdentityList list = co_await loading;
  // The one place where scope and canManage are taken from the server; local changes carry them
  // along through copyWith until the next load.
  co_return SendingIdentitiesState{
      .identities = std::move(list.identities), .scope = std::move(list.scope), .canManage = list.canManage};
}

Future<void> SendingIdentitiesNotifier::refresh() { return refreshNotifier(weak_from_this(), ref(), &load); }

Future<SendingIdentityView> SendingIdentitiesNotifier::createSmtpIdentity(std::string fromAddress,
                                                                          SmtpSettings settings, std::string password) {
  // The address goes into two lambdas: the first sends it, the last recognises the new identity by
  // it, because after a lost answer its id is unknown.
  return changing<SendingIdentityView>(
      weak_from_this(), ref(),
      [fromAddress, settings, password = std::move(password)](const SendingIdentitiesApi& api) {
        return api.createSmtpIdentity(fromAddress, settings, password);
      },
      [](const Self& self, const SendingIdentityView& created) {
        applyLocally(self, [&created](Identities list) {
          // After a lost answer the list read again already holds the new identity. Erasing it
          // first keeps it from appearing twice: [a, b, c] with c created becomes [a, b], then [c,
          // a, b].
          std::erase_if(list, [&created](const SendingIdentityView& entry) { return entry.id == created.id; });
          list.insert(list.begin(), created);
          return list;
        });
      },
      [](const SendingIdentityView& created) { return created.id; },
      [fromAddress](const SendingIdentityView& identity) { return identity.fromAddress == fromAddress; });
}

Future<SendingIdentityView> SendingIdentitiesNotifier::updateIdentity(std::string id, SmtpSettings settings,
                                                                      std::optional<std::string> password) {
  return changing<SendingIdentityView>(
      weak_from_this(), ref(),
      [id, settings, password = std::move(password)](const SendingIdentitiesApi& api) {
        return api.updateIdentity(id, settings, password);
      },
      [](const Self& self, const SendingIdentityView& updated) {
        applyLocally(self, [&updated](Identities list) { return replaced(std::move(list), updated); });
      },
      [](const SendingIdentityView& updated) { return updated.id; },
      [id, settings](const SendingIdentityView& identity) {
        // A lost update counts as landed only if the identity of that id shows all five settings
        // that were sent; a single difference, such as port 465 read back for 587, means no match.
        return identity.id == id && identity.displayName == settings.displayName &&
               identity.smtpHost == settings.host && identity.smtpPort == settings.port &&
               identity.smtpUsername == settings.username && identity.smtpSecurity == settings.security;
      });
}

Future<void> SendingIdentitiesNotifier::deleteIdentity(std::string id) {
  // The coroutine gets self, ref and id as parameters, which are kept in its frame. Captures would
  // be gone with the lambda object once this statement ends, while the coroutine may still be
  // waiting.
  return [](Self self, platform::Ref ref, std::string id) -> Future<void> {
    Future<SendingIdentitiesApi> reading = sendingIdentitiesApiOf(ref);
    const SendingIdentitiesApi api = co_await reading;
    Future<void> deleting = api.deleteIdentity(id);
    co_await deleting;
    // Capturing by reference is enough: applyLocally calls the change before it returns and does
    // not keep it.
    applyLocally(self, [&id](Identities list) {
      std::erase_if(list, [&id](const SendingIdentityView& entry) { return entry.id == id; });
      return list;
    });
    // The last argument marks the event as a removal; the other operations leave it false.
    publishIdentityChange(ref, id, true);
  }(weak_from_this(), ref(), std::move(id));
}

Future<SendingIdentityTestResult> SendingIdentitiesNotifier::testIdentity(std::string id) {
  // The result brings an identity along, which replaces its entry and names the published change.
  // No `wanted` is given, so a lost answer is not looked up in the list.
  return changing<SendingIdentityTestResult>(
      weak_from_this(), ref(), [id = std::move(id)](const SendingIdentitiesApi& api) { return api.testIdentity(id); },
      [](const Self& self, const SendingIdentityTestResult& result) {
        applyLocally(self, [&result](Identities list) { return replaced(std::move(list), result.identity); });
      },
      [](const SendingIdentityTestResult& result) { return result.identity.id; });
}

Future<SendingIdentityView> SendingIdentitiesNotifier::setDefaultIdentity(std::string id) {
  return changing<SendingIdentityView>(
      weak_from_this(), ref(),
      [id = std::move(id)](const SendingIdentitiesApi& api) { return api.setDefaultIdentity(id); },
      [](const Self& self, const SendingIdentityView& chosen) {
        // Replacing the chosen entry alone would leave the previous default flagged beside it, so
        // the flags are reset first and the server's entry is put in afterwards.
        applyLocally(self,
                     [&chosen](Identities list) { return replaced(withDefault(std::move(list), chosen.id), chosen); });
      },
      // Every identity's default flag changed.
      [](const SendingIdentityView&) { return std::string(); });
}

Future<void> SendingIdentitiesNotifier::clearDefaultIdentity() {
  return [](Self self, platform::Ref ref) -> Future<void> {
    Future<SendingIdentitiesApi> reading = sendingIdentitiesApiOf(ref);
    const SendingIdentitiesApi api = co_await reading;
    Future<void> clearing = api.clearDefaultIdentity();
    co_await clearing;
    applyLocally(self, [](Identities list) { return withDefault(std::move(list), ""); });
    // As in setDefaultIdentity, the empty id is published because the change concerns the flags of
    // the whole list.
    publishIdentityChange(ref, "");
  }(weak_from_this(), ref());
}

Future<std::vector<SmtpPreset>> SendingIdentitiesNotifier::loadSmtpPresets() {
  // Takes the ref alone: the list is neither read nor changed, so this does not depend on its
  // having loaded.
  return [](platform::Ref ref) -> Future<std::vector<SmtpPreset>> {
    Future<SendingIdentitiesApi> reading = sendingIdentitiesApiOf(ref);
    const SendingIdentitiesApi api = co_await reading;
    Future<std::vector<SmtpPreset>> loading = api.smtpPresets();
    co_return co_await loading;
  }(ref());
}

Future<SendingIdentityOAuthStart> SendingIdentitiesNotifier::startOAuth(std::string provider) {
  return [](platform::Ref ref, std::string provider) -> Future<SendingIdentityOAuthStart> {
    Future<SendingIdentitiesApi> reading = sendingIdentitiesApiOf(ref);
    const SendingIdentitiesApi api = co_await reading;
    // Only the answer is handed back; nothing is added to the list and no change is published.
    Future<SendingIdentityOAuthStart> starting = api.startOAuth(std::move(provider));
    co_return co_await starting;
  }(ref(), std::move(provider));
}

const platform::AsyncNotifierProvider<SendingIdentitiesNotifier> sendingIdentitiesProvider =
    platform::AsyncNotifierProvider<SendingIdentitiesNotifier>("sendingIdentitiesProvider").autoDispose();

}  // namespace tessarel
