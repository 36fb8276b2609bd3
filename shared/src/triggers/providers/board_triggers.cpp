/*
 * Keeps one scope's trigger list in step with the backend. build() loads the first page and
 * follows the change hub; the other operations hand copies of their inputs to static coroutines
 * that hold the notifier only weakly, so a request can outlive it. Once an answer is in, loadMore
 * and the changes lock the notifier again and skip the list update when it is gone or holds no
 * list. The changes share one path: send, apply the answer to the held list, then publish() to the
 * hub, where publishing_ keeps this notifier from reloading over its own change.
 */
#include "shared/src/triggers/providers/board_triggers.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/state_error.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/signed_in_calls.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/triggers/api/board_triggers_api.h"

namespace tessarel {

namespace {

using platform::Future;
using BoardTriggersValue = platform::AsyncValue<BoardTriggersState>;

Future<BoardTriggersApi> triggersApiOf(platform::Ref ref) { return readApiOverClient<BoardTriggersApi>(ref); }

// The notifier when it is still there and holds a list.
std::shared_ptr<BoardTriggers> holding(const std::weak_ptr<BoardTriggers>& self) {
  // The returned pointer keeps the notifier alive while the caller works on it, and the value
  // check is what lets callers dereference current() without testing it.
  auto notifier = self.lock();
  return notifier && notifier->mounted() && notifier->state().value() ? notifier : nullptr;
}

// The scope's first page read again after a change whose answer was lost: the trigger `wanted` finds, if any.
Future<std::optional<BoardTrigger>> readingBack(BoardTriggersApi api, TriggerScope scope,
                                                std::function<bool(const BoardTrigger&)> wanted) {
  Future<BoardTriggerPage> listing = api.listTriggers(std::move(scope));
  const BoardTriggerPage page = co_await listing;
  for (const BoardTrigger& trigger : page.triggers) {
    if (wanted(trigger)) co_return trigger;
  }
  co_return std::nullopt;
}

}  // namespace

// An empty cursor still counts as given: after the last page loadMore passes "", which overwrites
// the old cursor and ends paging, while an omitted one keeps it.
BoardTriggersState BoardTriggersState::copyWith(std::vector<BoardTrigger> list, std::optional<std::string> cursor,
                                                std::optional<bool> isTruncated) const {
  return BoardTriggersState{.triggers = std::move(list),
                            .nextCursor = cursor.value_or(nextCursor),
                            .truncated = isTruncated.value_or(truncated)};
}

// Makes one pass over the list per origin. The cast needs the enumerators to run without gaps from
// 0 to kCount - 1. A list of chat, memoryDream, chat gives chat with the first and third trigger,
// then memoryDream with the second; the other two origins get no group.
std::vector<std::pair<TriggerOrigin, std::vector<BoardTrigger>>> BoardTriggersState::byOrigin() const {
  std::vector<std::pair<TriggerOrigin, std::vector<BoardTrigger>>> groups;
  for (std::size_t i = 0; i < TriggerOrigin::kCount; ++i) {
    const TriggerOrigin origin = static_cast<TriggerOrigin::Value>(i);
    std::vector<BoardTrigger> members;
    std::copy_if(triggers.begin(), triggers.end(), std::back_inserter(members),
                 [origin](const BoardTrigger& trigger) { return trigger.origin == origin; });
    if (!members.empty()) groups.emplace_back(origin, std::move(members));
  }
  return groups;
}

const BoardTriggersState* BoardTriggers::current() const { return mounted() ? state().value() : nullptr; }

Future<BoardTriggersState> BoardTriggers::build() {
  // Returns before the hub is followed, so a list without a resolvable scope does not reload on
  // other lists' changes.
  if (!scope_.isResolvable()) return Future<BoardTriggersState>::ready(BoardTriggersState{});
  // Another list's change of a trigger this list may show too: read again. Its own changes it has applied.
  platform::followChanges(ref(), record_kinds::boardTrigger, [self = weak_from_this()](const platform::RecordChange&) {
    auto notifier = self.lock();
    if (notifier && notifier->mounted() && !notifier->publishing_) notifier->ref().invalidateSelf();
  });
  return load(ref(), scope_);
}

// The flag is up just for the publishChange call, and the listener from build() ignores what
// reaches it in that time. The pointer is locked once for both steps, so the notifier whose flag
// was raised is still there to have it lowered.
void BoardTriggers::publish(const Self& self, const platform::Ref& ref, std::string id, bool removed) {
  if (!ref.mounted()) return;
  auto notifier = self.lock();
  if (notifier) notifier->publishing_ = true;
  platform::publishChange(ref.container(), {record_kinds::boardTrigger, std::move(id), removed});
  if (notifier) notifier->publishing_ = false;
}

Future<BoardTriggersState> BoardTriggers::load(platform::Ref ref, TriggerScope scope) {
  Future<BoardTriggerPage> loading = reportedApiCall<BoardTriggerPage>(
      triggersApiOf(ref), [scope](const BoardTriggersApi& api) { return api.listTriggers(scope); },
      "Failed to load triggers for " + std::string(triggerScopeKindWire(scope.kind)) + ": ", "boardTriggersProvider");
  BoardTriggerPage page = co_await loading;
  co_return BoardTriggersState{
      .triggers = std::move(page.triggers), .nextCursor = std::move(page.nextCursor), .truncated = page.truncated};
}

Future<void> BoardTriggers::refresh() {
  if (!scope_.isResolvable()) return Future<void>::ready();
  return refreshing(weak_from_this(), ref(), scope_);
}

// Turns a failure into state instead of passing it on. The inner coroutine holds the whole
// attempt, so whatever fails in it comes back from failureOf as an exception pointer, null on
// success, and becomes the error value.
Future<void> BoardTriggers::refreshing(Self self, platform::Ref ref, TriggerScope scope) {
  if (auto notifier = self.lock()) notifier->setState(BoardTriggersValue::loading());
  // The lambda captures nothing and takes its inputs as parameters: a coroutine keeps parameters
  // in its own frame, while captures would die with the temporary lambda object.
  Future<void> attempt = [](Self self, platform::Ref ref, TriggerScope scope) -> Future<void> {
    Future<BoardTriggersState> loading = load(ref, std::move(scope));
    BoardTriggersState loaded = co_await loading;
    if (auto notifier = self.lock()) notifier->setState(BoardTriggersValue::data(std::move(loaded)));
  }(self, std::move(ref), std::move(scope));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = self.lock()) notifier->setState(BoardTriggersValue::error({failure, {}}));
}

// The flag goes up before the coroutine is called, so a second call already sees it. The cursor is
// copied for the request because the state it sits in can be replaced while the request runs.
Future<void> BoardTriggers::loadMore() {
  const BoardTriggersState* list = current();
  if (!list || list->nextCursor.empty() || loadingMore_) return Future<void>::ready();
  loadingMore_ = true;
  return loadingMore(weak_from_this(), ref(), scope_, list->nextCursor);
}

Future<void> BoardTriggers::loadingMore(Self self, platform::Ref ref, TriggerScope scope, std::string cursor) {
  Future<void> attempt = [](Self self, platform::Ref ref, TriggerScope scope, std::string cursor) -> Future<void> {
    Future<BoardTriggersApi> reading = triggersApiOf(ref);
    const BoardTriggersApi api = co_await reading;
    Future<BoardTriggerPage> listing = api.listTriggers(std::move(scope), std::move(cursor));
    BoardTriggerPage page = co_await listing;
    // Appends to the list held now, not the one held when the request went out, so changes applied
    // in between stay in it.
    if (auto notifier = holding(self)) {
      // `list` refers into the state that setState replaces, so the new value is built in full
      // before it is set.
      const BoardTriggersState& list = *notifier->current();
      std::vector<BoardTrigger> triggers = list.triggers;
      triggers.insert(triggers.end(), page.triggers.begin(), page.triggers.end());
      notifier->setState(BoardTriggersValue::data(list.copyWith(std::move(triggers), page.nextCursor, page.truncated)));
    }
  }(self, std::move(ref), std::move(scope), std::move(cursor));
  // Lowers the flag on failure as well as on success; otherwise one failed page would block later
  // calls of loadMore.
  Future<void> settling = platform::whenSettled(std::move(attempt), [self] {
    if (auto notifier = self.lock()) notifier->loadingMore_ = false;
  });
  co_await settling;
}

Future<BoardTrigger> BoardTriggers::create(TriggerCadence cadence, std::string prompt) {
  return creating(weak_from_this(), ref(), scope_, cadence, std::move(prompt));
}

Future<BoardTrigger> BoardTriggers::creating(Self self, platform::Ref ref, TriggerScope scope, TriggerCadence cadence,
                                             std::string prompt) {
  // The throw happens inside the coroutine, so it reaches the caller through the future and not
  // from the call itself.
  if (scope.kind != TriggerScopeKind::board) {
    throw platform::StateError("Triggers can only be created on a board scope; " +
                               std::string(triggerScopeKindWire(scope.kind)) +
                               " triggers are installed automatically.");
  }
  Future<BoardTriggersApi> reading = triggersApiOf(ref);
  const BoardTriggersApi api = co_await reading;
  // The ids listed before sending tell the new trigger from an older one with the same prompt and
  // cadence: with a and b known, a matching b is passed over and a matching c is taken as the
  // created one.
  std::vector<std::string> known;
  if (auto notifier = holding(self)) {
    for (const BoardTrigger& trigger : notifier->current()->triggers) known.push_back(trigger.id);
  }
  // A create whose answer was lost landed when the list holds a new trigger of that prompt and cadence.
  Future<BoardTrigger> sending = foundOutIfLost<BoardTrigger>(
      api.createTrigger(scope.assessmentUid, cadence, scope.category, prompt), [api, scope, cadence, prompt, known] {
        return readingBack(api, scope, [cadence, prompt, known](const BoardTrigger& trigger) {
          return trigger.prompt == prompt && trigger.cadence == cadence &&
                 std::find(known.begin(), known.end(), trigger.id) == known.end();
        });
      });
  BoardTrigger created = co_await sending;
  if (auto notifier = holding(self)) {
    const BoardTriggersState& list = *notifier->current();
    std::vector<BoardTrigger> triggers{created};
    triggers.insert(triggers.end(), list.triggers.begin(), list.triggers.end());
    notifier->setState(BoardTriggersValue::data(list.copyWith(std::move(triggers))));
  }
  // Stands outside the holding() test: other lists hear of the trigger even when this one holds no
  // list, as long as the ref is mounted.
  publish(self, ref, created.id);
  co_return created;
}

Future<BoardTrigger> BoardTriggers::pause(BoardTrigger trigger) {
  return mutating(weak_from_this(), ref(), scope_, trigger.id, "pause", std::nullopt, std::nullopt, std::nullopt);
}

Future<BoardTrigger> BoardTriggers::resume(BoardTrigger trigger) {
  return mutating(weak_from_this(), ref(), scope_, trigger.id, "resume", std::nullopt, std::nullopt, std::nullopt);
}

Future<BoardTrigger> BoardTriggers::edit(BoardTrigger trigger, std::optional<TriggerCadence> cadence,
                                         std::optional<std::string> prompt, std::optional<DateTime> runAt) {
  return mutating(weak_from_this(), ref(), scope_, trigger.id, "update", cadence, std::move(prompt), runAt);
}

Future<BoardTrigger> BoardTriggers::mutating(Self self, platform::Ref ref, TriggerScope scope, std::string id,
                                             std::string action, std::optional<TriggerCadence> cadence,
                                             std::optional<std::string> prompt, std::optional<DateTime> runAt) {
  Future<BoardTriggersApi> reading = triggersApiOf(ref);
  const BoardTriggersApi api = co_await reading;
  // A change whose answer was lost landed when the trigger read again holds it.
  Future<BoardTrigger> sending = foundOutIfLost<BoardTrigger>(
      api.updateTrigger(id, action, cadence, prompt, runAt), [api, scope, id, action, cadence, prompt] {
        return readingBack(api, scope, [id, action, cadence, prompt](const BoardTrigger& trigger) {
          // After a resume, any status but paused counts as landed, so a trigger that has already
          // moved on to another state is still recognised.
          if (trigger.id != id) return false;
          if (action == "pause") return trigger.status == AgentTriggerState::paused;
          if (action == "resume") return trigger.status != AgentTriggerState::paused;
          return (!prompt || trigger.prompt == *prompt) && (!cadence || trigger.cadence == *cadence);
        });
      });
  BoardTrigger changed = co_await sending;
  if (auto notifier = holding(self)) {
    const BoardTriggersState& list = *notifier->current();
    std::vector<BoardTrigger> triggers = list.triggers;
    std::replace_if(
        triggers.begin(), triggers.end(), [&id](const BoardTrigger& trigger) { return trigger.id == id; }, changed);
    notifier->setState(BoardTriggersValue::data(list.copyWith(std::move(triggers))));
  }
  publish(self, ref, id);
  co_return changed;
}

Future<void> BoardTriggers::delete_(BoardTrigger trigger) { return deleting(weak_from_this(), ref(), trigger.id); }

// The list is touched only after the backend has answered: a failed delete throws at the co_await,
// which leaves the list alone and publishes nothing.
Future<void> BoardTriggers::deleting(Self self, platform::Ref ref, std::string id) {
  Future<BoardTriggersApi> reading = triggersApiOf(ref);
  const BoardTriggersApi api = co_await reading;
  Future<void> sending = api.deleteTrigger(id);
  co_await sending;
  if (auto notifier = holding(self)) {
    const BoardTriggersState& list = *notifier->current();
    std::vector<BoardTrigger> triggers = list.triggers;
    std::erase_if(triggers, [&id](const BoardTrigger& trigger) { return trigger.id == id; });
    notifier->setState(BoardTriggersValue::data(list.copyWith(std::move(triggers))));
  }
  publish(self, ref, id, true);
}

// Scopes that compare equal share one notifier; the same board asked for with other origins is
// another key and loads a list of its own.
const platform::AsyncNotifierProviderFamily<BoardTriggers, TriggerScope> boardTriggersProvider =
    platform::AsyncNotifierProviderFamily<BoardTriggers, TriggerScope>("boardTriggersProvider");

}  // namespace tessarel
