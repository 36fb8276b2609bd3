/*
 * Keeps the list of a chat session's triggers in step with the server while local changes,
 * announcements and list reads overlap. build loads the list and listens for announcements;
 * create, update and delete send a request, then edit the held list from its result. Such edits
 * and state announcements raise mutations_, and a list read that finds the counter moved is
 * treated as outdated. Reloads share one running loop, so a request made during a pass leads to
 * another pass, not a parallel one.
 */
#include "shared/src/providers/chat/go_agent_triggers_controller.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using Triggers = std::vector<AgentSessionTrigger>;

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

// Local edits and announcements drop a trigger in one of these states; lists read from the server
// are shown unfiltered.
bool isOver(AgentTriggerState state) {
  return state == AgentTriggerState::disabled || state == AgentTriggerState::complete;
}

Triggers without(Triggers triggers, const std::string& id) {
  std::erase_if(triggers, [&id](const AgentSessionTrigger& trigger) { return trigger.id == id; });
  return triggers;
}

bool lists(const Triggers& triggers, const std::string& id) {
  return std::any_of(triggers.begin(), triggers.end(),
                     [&id](const AgentSessionTrigger& trigger) { return trigger.id == id; });
}

}  // namespace

// The conflict can arrive as either of two error types, one with a text code and one with a
// numeric status. A null failure or another exception type is no conflict.
bool isTriggerConflict(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    return error.code() == "HTTP_409";
  } catch (const ApiException& error) {
    return error.statusCode() == 409;
  } catch (...) {
    return false;
  }
}

struct GoAgentTriggersController::Service {
  std::string sessionId;
  std::shared_ptr<GoAgentRestService> rest;
};

GoAgentTriggersController::GoAgentTriggersController(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

platform::Future<Triggers> GoAgentTriggersController::build() {
  // Lets a load that is still waiting notice that a later build has begun.
  ++builds_;
  const std::weak_ptr<GoAgentTriggersController> weak = weak_from_this();
  // The callbacks hold the controller weakly, so registering them does not keep it alive.
  ref().onDispose([weak, ref = ref()] {
    // Before a rebuild the controller goes on; at disposal its work goes with it.
    if (const Self self = weak.lock(); self && !ref.mounted()) self->lifetime_.cancel();
  });
  // Listening starts before the session id is checked, so it is in place on both return paths
  // below.
  ref().listen(goAgentTriggerAnnouncementProvider(sessionKey_),
               [weak](const std::optional<TriggerAnnouncement>*, const std::optional<TriggerAnnouncement>& next) {
                 const Self self = weak.lock();
                 if (!self || !next) return;
                 // A revision names no trigger, so the whole list is read again: {"", 4, none}
                 // reloads, while {"t1", 0, complete} goes to applyServerState.
                 if (next->revision >= 1) {
                   self->reloadFresh();
                 } else if (next->state) {
                   self->applyServerState(next->id, *next->state);
                 }
               });
  const std::optional<std::string> sessionId = ref().watch(goAgentSessionIdProvider(sessionKey_));
  // Without a session id the list is empty rather than failed; a change made in that state fails
  // in service().
  if (!sessionId || sessionId->empty()) return platform::Future<Triggers>::ready(Triggers());
  return load(shared_from_this(), ref(), *sessionId);
}

platform::Future<Triggers> GoAgentTriggersController::load(Self self, platform::Ref ref, std::string sessionId) {
  platform::Future<std::shared_ptr<GoAgentRestService>> loading = ref.watchFuture(goAgentRestServiceProvider);
  const std::shared_ptr<GoAgentRestService> rest = co_await loading;
  // Noted after the service is ready and just before the request, so only changes that overlap the
  // read count. If it is 3 here and a delete makes it 4, the answer may still hold the deleted
  // trigger and is not used.
  const std::uint64_t noted = self->mutations_;
  platform::Future<Triggers> listing = rest->listTriggers(sessionId);
  Triggers triggers = co_await listing;
  if (self->mutations_ == noted) co_return triggers;
  // A local change or an announcement came in between: the list is older than it.
  const std::uint64_t build = self->builds_;
  // Noted anew for the second read: a further change or a rebuild during it keeps setList from
  // overwriting the newer value.
  const std::uint64_t renoted = self->mutations_;
  platform::Future<Triggers> again = rest->listTriggers(sessionId);
  Triggers fresh = co_await again;
  // A local change set the value meanwhile, and this load no longer writes: the fresh list is set as a reload pass
  // sets it.
  if (self->mounted() && self->builds_ == build && self->mutations_ == renoted && !self->state().isLoading()) {
    self->setList(fresh);
  }
  co_return fresh;
}

platform::Future<GoAgentTriggersController::Service> GoAgentTriggersController::service(Self self) {
  // The id is read once, before the wait, and travels with the service, so a request goes to the
  // session that was current when the work began.
  const std::optional<std::string> sessionId = self->ref().read(goAgentSessionIdProvider(self->sessionKey_));
  if (!sessionId || sessionId->empty()) throw platform::StateError("No active chat session.");
  platform::Future<std::shared_ptr<GoAgentRestService>> loading = self->ref().future(goAgentRestServiceProvider);
  std::shared_ptr<GoAgentRestService> rest = co_await loading;
  co_return Service{*sessionId, std::move(rest)};
}

// A value kept beside a loading or error state does not count as held. mounted() comes first, so
// state() is not touched after disposal.
bool GoAgentTriggersController::holdsList() const {
  return mounted() && !state().isLoading() && !state().hasError() && state().hasValue();
}

// Callers that edit the result start from an empty list when none is held.
Triggers GoAgentTriggersController::currentList() const { return holdsList() ? *state().value() : Triggers(); }

void GoAgentTriggersController::setList(Triggers triggers) {
  setState(platform::AsyncValue<Triggers>::data(std::move(triggers)));
}

// Reloading.

platform::Future<void> GoAgentTriggersController::reload(bool ensureFresh) {
  // Callers during a run share its future, which ends only when the loop does. Three ensureFresh
  // calls during one pass set the same flag and cost one extra pass, not three.
  if (reloadRun_.valid() && !reloadRun_.isReady()) {
    if (ensureFresh) reloadAgain_ = true;
    return reloadRun_;
  }
  reloadRun_ = runReloadLoop(shared_from_this());
  return reloadRun_;
}

void GoAgentTriggersController::reloadFresh() {
  if (mounted()) platform::spawn(lifetime_, reload(true));
}

platform::Future<void> GoAgentTriggersController::runReloadLoop(Self self) {
  do {
    // Cleared before the read, so a request that arrives during the pass survives to the loop's
    // test.
    self->reloadAgain_ = false;
    const std::uint64_t noted = self->mutations_;
    // The lambda captures nothing and takes self as a parameter: the temporary lambda is gone
    // after this statement, while the coroutine keeps its parameters across its waits.
    platform::Future<Triggers> loading = [](Self self) -> platform::Future<Triggers> {
      platform::Future<Service> reaching = service(self);
      const Service service = co_await reaching;
      platform::Future<Triggers> listing = service.rest->listTriggers(service.sessionId);
      co_return co_await listing;
    }(self);
    // The failure comes back as a value, cancellation included, so get() below is reached only
    // after success.
    const std::exception_ptr failure = co_await platform::failureOf(loading, platform::Cancellation::returned);
    if (!self->mounted() || platform::isCancellation(failure)) co_return;
    // A failed read keeps the current state and is only logged, so those awaiting reload see it
    // finish normally.
    if (failure) {
      logWarning("Failed to reload agent triggers", {{"error", failureText(failure)}, {"stackTrace", ""}});
    } else if (self->mutations_ == noted) {
      self->setList(loading.get());
    }
  } while (self->reloadAgain_);
}

// Changes.

platform::Future<AgentSessionTrigger> GoAgentTriggersController::create(AgentTriggerCreateRequest request) {
  // The shared owner passed along keeps the controller alive across the waits; whether it is still
  // in use is a separate question, which mounted() answers.
  return runCreate(shared_from_this(), std::move(request));
}

platform::Future<AgentSessionTrigger> GoAgentTriggersController::runCreate(Self self,
                                                                           AgentTriggerCreateRequest request) {
  platform::Future<AgentSessionTrigger> attempt =
      [](Self self, AgentTriggerCreateRequest request) -> platform::Future<AgentSessionTrigger> {
    platform::Future<Service> reaching = service(self);
    const Service service = co_await reaching;
    platform::Future<AgentSessionTrigger> creating = service.rest->createTrigger(service.sessionId, std::move(request));
    AgentSessionTrigger trigger = co_await creating;
    // After disposal only the local edits are skipped; the created trigger is still returned to
    // the caller.
    if (self->mounted()) {
      // Raised before the list is set, so a list read already under way is recognised as older
      // than this change.
      ++self->mutations_;
      // An entry with the same id goes first, so a reload that already brought the trigger in
      // leaves no duplicate: [a, b] with b created becomes [b, a].
      Triggers triggers = without(self->currentList(), trigger.id);
      if (!isOver(trigger.state)) triggers.insert(triggers.begin(), trigger);
      self->setList(std::move(triggers));
      // An agent's trigger is one of its board's triggers too: the board lists read again.
      platform::publishChange(self->ref().container(), {record_kinds::boardTrigger});
    }
    co_return trigger;
  }(self, std::move(request));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::isCancellation(failure)) {
    logError("Failed to create agent trigger", {{"error", failureText(failure)}});
  }
  if (notConfirmed(failure) && self->mounted()) {
    // It may have landed: the list read again shows whether it did before the caller offers it again.
    self->reloadAgain_ = true;
    platform::Future<void> reloading = self->reload(true);
    co_await reloading;
  }
  // The caller gets the create's own failure, whatever the reload brought.
  std::rethrow_exception(failure);
}

platform::Future<AgentSessionTrigger> GoAgentTriggersController::updateTrigger(std::string triggerId,
                                                                               AgentTriggerUpdateRequest request) {
  return runUpdate(shared_from_this(), std::move(triggerId), std::move(request));
}

platform::Future<AgentSessionTrigger> GoAgentTriggersController::runUpdate(Self self, std::string triggerId,
                                                                           AgentTriggerUpdateRequest request) {
  platform::Future<AgentSessionTrigger> attempt =
      [](Self self, std::string triggerId, AgentTriggerUpdateRequest request) -> platform::Future<AgentSessionTrigger> {
    platform::Future<Service> reaching = service(self);
    const Service service = co_await reaching;
    platform::Future<AgentSessionTrigger> updating =
        service.rest->updateTrigger(service.sessionId, triggerId, std::move(request));
    AgentSessionTrigger answer = co_await updating;
    if (self->mounted()) {
      ++self->mutations_;
      Triggers triggers = self->currentList();
      // A trigger that the update ended leaves the list; otherwise the server's answer replaces
      // the entry in place, which keeps the order. An id that is not listed adds nothing.
      if (isOver(answer.state)) {
        triggers = without(std::move(triggers), triggerId);
      } else {
        std::replace_if(
            triggers.begin(), triggers.end(),
            [&triggerId](const AgentSessionTrigger& trigger) { return trigger.id == triggerId; }, answer);
      }
      self->setList(std::move(triggers));
      // An agent's trigger is one of its board's triggers too: the board lists read again.
      platform::publishChange(self->ref().container(), {record_kinds::boardTrigger});
    }
    // The attempt was given its own copy of triggerId, because the failure log below still needs
    // it.
    co_return answer;
  }(self, triggerId, std::move(request));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::isCancellation(failure)) {
    logError("Failed to update agent trigger", {{"triggerId", triggerId}, {"error", failureText(failure)}});
  }
  if (notConfirmed(failure) && self->mounted()) {
    // A pass already running may have read the list before this write landed, so a later pass is
    // requested and awaited before the failure is passed on.
    self->reloadAgain_ = true;
    platform::Future<void> reloading = self->reload(true);
    co_await reloading;
  }
  std::rethrow_exception(failure);
}

platform::Future<void> GoAgentTriggersController::delete_(std::string triggerId) {
  return runDelete(shared_from_this(), std::move(triggerId));
}

platform::Future<void> GoAgentTriggersController::runDelete(Self self, std::string triggerId) {
  platform::Future<void> attempt = [](Self self, std::string triggerId) -> platform::Future<void> {
    platform::Future<Service> reaching = service(self);
    const Service service = co_await reaching;
    platform::Future<void> deleting = service.rest->deleteTrigger(service.sessionId, triggerId);
    co_await deleting;
    if (self->mounted()) {
      ++self->mutations_;
      // A delete returns no record, so the entry is removed by the id that was asked for.
      self->setList(without(self->currentList(), triggerId));
      // An agent's trigger is one of its board's triggers too: the board lists read again.
      platform::publishChange(self->ref().container(), {record_kinds::boardTrigger});
    }
  }(self, triggerId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  if (isTriggerConflict(failure) && self->mounted()) {
    // The trigger moved on at the server (it fired or ended): the caller sees the list as the server has it.
    ++self->mutations_;
    self->reloadAgain_ = true;
    platform::Future<void> reloading = self->reload(true);
    co_await reloading;
  }
  logError("Failed to cancel agent trigger", {{"triggerId", triggerId}, {"error", failureText(failure)}});
  // A conflict is rethrown too, so the caller can test it with isTriggerConflict after the list
  // was read again.
  std::rethrow_exception(failure);
}

void GoAgentTriggersController::applyServerState(const std::string& triggerId, AgentTriggerState state) {
  const std::string id(trimText(triggerId));
  if (id.empty() || !mounted()) return;
  // Counted even when the id turns out not to be listed, since a list read under way may predate
  // this state.
  ++mutations_;
  // There is no list to edit yet, so the change is picked up by reading the list again.
  if (!holdsList()) {
    reloadAgain_ = true;
    reloadFresh();
    return;
  }
  const Triggers& triggers = *this->state().value();
  if (!lists(triggers, id)) return;
  if (isOver(state)) {
    // without works on its own copy, so the list inside the current state is not altered: [a, b,
    // c] with b complete becomes [a, c], with no request made.
    setList(without(triggers, id));
    return;
  }
  // The announcement carries only an id and a state, so the rest of the trigger's record has to
  // come from the server.
  reloadFresh();
}

}  // namespace tessarel
