/*
 * Runs the server session behind one chat key: creates or resumes it, keeps its event stream open,
 * polls for the worker and for changed domain data, and publishes progress as state. initSession
 * leads to connectSse, which subscribes, bootstraps and opens the stream; events and statuses then
 * come back through the subscriptions. The coroutines hold the controller by shared pointer and
 * can outlast the session they began with, so they remember the generation and ask isCurrent after
 * waits. cleanup raises the generation, and late results are then dropped.
 */
#include "shared/src/providers/chat/go_agent_session_controller.h"

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"

namespace tessarel {

namespace {

// An exception pointer can be examined only by rethrowing it. It must not be null, so callers test
// for a failure first.
bool isAuthRequired(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const AuthRequiredException&) {
    return true;
  } catch (...) {
    return false;
  }
}

// What a new session is created with: the adapter's parameters (none without an adapter) and a skill.
AgentSessionOptions sessionOptions(const std::optional<ChatSessionParams>& params, std::optional<SkillType> skill) {
  AgentSessionOptions options;
  if (params) {
    options.assessmentUid = params->assessmentUid;
    options.assessmentCategory = params->assessmentCategory;
    options.recordFileUid = params->recordFileUid;
    options.reportUid = params->reportUid;
  }
  // Set outside the condition, because a recreated session keeps its skill even when no adapter is
  // registered.
  options.skill = skill;
  return options;
}

// A fingerprint as the log shows it: a text as it is, any other value as JSON.
std::string fingerprintText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

GoAgentSessionController::GoAgentSessionController(std::string sessionKey) : sessionKey_(std::move(sessionKey)) {}

GoAgentSessionController::~GoAgentSessionController() = default;

GoAgentSessionState GoAgentSessionController::build() {
  // A weak pointer, so the dispose callback does not keep the controller alive.
  std::weak_ptr<GoAgentSessionController> weak = weak_from_this();
  ref().onDispose([weak, ref = ref()] {
    const Self self = weak.lock();
    if (!self) return;
    self->cleanup();
    // Before a rebuild the controller goes on; at disposal its work goes with it.
    if (!ref.mounted()) self->lifetime_.cancel();
  });
  return GoAgentSessionState{};
}

// The lookup is repeated on each call rather than cached, so a newer registration takes effect at
// the next use. Callers have to handle null, which means either no adapter or a disposed
// controller.
std::shared_ptr<const ChatDomainAdapter> GoAgentSessionController::adapter() {
  if (!mounted()) return nullptr;
  return ref().read(chatAdapterRegistryProvider)->maybeAdapterFor(sessionKey_);
}

// Changes that arrive after disposal are dropped here, so callers need no mounted check of their
// own just to publish. Fields not named in the changes keep their values.
void GoAgentSessionController::update(GoAgentSessionStateChanges changes) {
  if (!mounted()) return;
  setState(state().copyWith(std::move(changes)));
}

std::vector<ChatMessage> GoAgentSessionController::currentMessages() const { return state().messages.items(); }

void GoAgentSessionController::updateMessages(std::vector<ChatMessage> messages) {
  update({.messages = std::move(messages)});
}

// Clients.

namespace {

// The ref is a by-value parameter and so lives in the coroutine's own frame across the wait,
// independent of the controller.
platform::Future<std::shared_ptr<GoAgentRestService>> restServiceOn(platform::Ref ref) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = ref.future(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  co_return std::make_shared<GoAgentRestService>(std::move(client));
}

platform::Future<std::shared_ptr<GoAgentSseService>> sseServiceOn(platform::Ref ref) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> loading = ref.future(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  co_return GoAgentSseService::create(std::move(client));
}

}  // namespace

platform::Future<std::shared_ptr<GoAgentRestService>> GoAgentSessionController::createRestService() {
  return restServiceOn(ref());
}

platform::Future<std::shared_ptr<GoAgentSseService>> GoAgentSessionController::createSseService() {
  return sseServiceOn(ref());
}

platform::Future<void> GoAgentSessionController::createServices(Self self) {
  const std::uint64_t generation = self->generation_;
  platform::Future<std::shared_ptr<GoAgentRestService>> making = self->createRestService();
  std::shared_ptr<GoAgentRestService> rest = co_await making;
  // Without this check a late result would put a service back after cleanup had removed it. The
  // same holds for the stream service below.
  if (!self->isCurrent(generation)) co_return;
  self->rest_ = std::move(rest);
  platform::Future<std::shared_ptr<GoAgentSseService>> makingStream = self->createSseService();
  std::shared_ptr<GoAgentSseService> sse = co_await makingStream;
  if (!self->isCurrent(generation)) co_return;
  self->sse_ = std::move(sse);
}

// Session start.

platform::Future<void> GoAgentSessionController::initSession() { return runInitSession(shared_from_this()); }

platform::Future<void> GoAgentSessionController::runInitSession(Self self) {
  const std::shared_ptr<const ChatDomainAdapter> adapter = self->adapter();
  if (!adapter) {
    throw platform::StateError("GoAgentSessionController: no adapter registered for \"" + self->sessionKey_ +
                               "\". Call ChatAdapterRegistry.register() before initSession().");
  }
  // Read before any wait, so the session is created with the parameters as they were at the time
  // of the call.
  ChatSessionParams params = adapter->sessionParams();
  // Several callers may wait together; the first to go on starts a creation the others then wait for.
  while (self->initCompleter_) {
    logInfo("initSession: Waiting for in-progress session creation...");
    platform::Future<void> waiting = self->initCompleter_->future();
    co_await waiting;
    // Disposal may have happened during the wait; the state must not be read then.
    if (!self->mounted()) co_return;
  }
  // Also decides what a waiter does after another caller's failed creation: if no session came of
  // it, the waiter tries to create one itself; if only the connection failed, the session exists
  // and is resumed.
  if (!self->state().session) {
    platform::Future<void> creating = createNewSession(self, std::move(params));
    co_await creating;
  } else {
    platform::Future<void> resuming = resumeSession(self);
    co_await resuming;
  }
}

// Replaces whatever the controller held with a new session. Other initSession callers wait on the
// completer meanwhile, so it is set before anything else happens.
platform::Future<void> GoAgentSessionController::createNewSession(Self self, ChatSessionParams params) {
  const platform::Completer<void> completer;
  self->initCompleter_ = completer;
  self->userDisconnected_ = false;
  // Has to come before the generation is read below: cleanup raises it, and an older number would
  // make the new attempt look outdated at its first check.
  self->cleanup();
  // Replaces the whole state, so messages and errors of the earlier session do not carry over.
  self->setState(GoAgentSessionState{});
  const std::uint64_t generation = self->generation_;

  // Everything the coroutine needs is passed as a parameter. Captures would live in the temporary
  // lambda object, which is gone at the end of this statement while the coroutine may still be
  // waiting.
  platform::Future<void> attempt = [](Self self, ChatSessionParams params,
                                      std::uint64_t generation) -> platform::Future<void> {
    platform::Future<void> creating = runCreation(self, std::move(params), generation);
    co_await creating;
  }(self, std::move(params), generation);
  // The failure is taken as a value so that the completer below is completed on either outcome;
  // otherwise the waiting callers would never go on.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // Completed normally even after a failure: waiters get no exception but look at the state and
  // decide for themselves.
  completer.complete();
  self->initCompleter_.reset();

  // No signed-in user is no failure to show; neither is a controller that has moved on.
  if (!failure || isAuthRequired(failure) || platform::isCancellation(failure) || !self->isCurrent(generation)) {
    co_return;
  }
  const std::string text = describeException(failure).text;
  logError("Failed to initialize session", {{"error", text}});
  self->update({.error = text});
  // The error is shown in the state and also reaches whoever awaits initSession.
  std::rethrow_exception(failure);
}

// The steps of a creation in their fixed order: services, session, stored state, stream. Each
// later step uses what the earlier ones left in the controller, and a failure in any of them ends
// up in createNewSession.
platform::Future<void> GoAgentSessionController::runCreation(Self self, ChatSessionParams params,
                                                             std::uint64_t generation) {
  platform::Future<void> creatingServices = createServices(self);
  co_await creatingServices;
  if (!self->isCurrent(generation)) co_return;

  LogProperties properties = {{"agentType", "build"}};
  if (params.assessmentUid) properties.emplace_back("assessmentUid", *params.assessmentUid);
  properties.emplace_back("sessionKey", self->sessionKey_);
  logInfo("Initializing Go agent session", properties);
  self->update({.phase = GoAgentSessionPhase::creatingSession, .agentStatus = AgentStatus::sending});

  platform::Future<AgentSession> creating =
      self->rest_->createSession(AgentType::build, sessionOptions(params, std::nullopt));
  const AgentSession session = co_await creating;
  // A session that was created for an earlier generation is not stored.
  if (!self->isCurrent(generation)) co_return;
  self->update({.session = std::make_shared<const AgentSession>(session),
                .workerConnected = session.workerConnected,
                .phase = GoAgentSessionPhase::sessionCreated,
                .runtimeStatus = session.status});
  logInfo("Session created", {{"sessionId", session.sessionId},
                              {"skill", session.skill ? std::string(session.skill->toJson()) : "none"},
                              {"messageCount", session.messageCount}});

  // The server may answer with a session that already has messages. With a count of 3 the stored
  // state is loaded before the stream opens; with 0 the stream is opened at once.
  if (session.messageCount >= 1) {
    logInfo("Loading existing worker state");
    platform::Future<void> loading = fetchAndApplyState(self, true);
    co_await loading;
    if (!self->isCurrent(generation)) co_return;
  }
  platform::Future<void> connecting = self->connectSse();
  co_await connecting;
}

// Brings an existing session back to life. The session in the state must not be null, which
// runInitSession checks before it calls this.
platform::Future<void> GoAgentSessionController::resumeSession(Self self) {
  const std::uint64_t generation = self->generation_;
  logInfo("Session exists for " + self->sessionKey_ + ", checking connection...");
  // There is nothing to do while connected, and nothing to connect with before the stream service
  // exists.
  if (self->state().isConnected || !self->sse_) co_return;

  // The session is read again only when no messages are shown; a transcript already on screen is
  // left as it is.
  if (self->rest_ && self->state().messages.empty()) {
    platform::Future<void> syncing = [](Self self, std::uint64_t generation) -> platform::Future<void> {
      platform::Future<AgentSession> reading = self->rest_->getSession(self->state().session->sessionId);
      const AgentSession session = co_await reading;
      if (!self->isCurrent(generation)) co_return;
      // The stream may have come up during the request, so the phase follows the connection as it
      // is now.
      const GoAgentSessionPhase phase = self->phaseForCurrentTransport(session.workerConnected);
      self->update({.session = std::make_shared<const AgentSession>(session),
                    .workerConnected = session.workerConnected,
                    .phase = phase});
      platform::Future<void> loading = fetchAndApplyState(self, true);
      co_await loading;
    }(self, generation);
    const std::exception_ptr failure = co_await platform::failureOf(syncing);
    // A controller that moved on during the sync does not connect for the old session.
    if (!self->isCurrent(generation)) co_return;
    // A failed sync is only logged, and the stream is opened all the same.
    if (failure) {
      logWarning("Failed to sync session data, continuing with cached state",
                 {{"error", describeException(failure).text}});
    }
  }

  platform::Future<void> connecting = self->connectSse();
  platform::Future<std::exception_ptr> outcome = platform::failureOf(connecting);
  const std::exception_ptr failure = co_await outcome;
  // Unlike in a creation, a failed connection does not reach the caller of initSession; the
  // session stays in the state and can be connected later.
  if (!failure || !self->isCurrent(generation)) co_return;
  logWarning("Failed to reconnect SSE, will retry later", {{"error", describeException(failure).text}});
}

// The stream.

platform::Future<void> GoAgentSessionController::connectSse() {
  // Callers that arrive during an attempt share it, so two streams are not opened side by side. A
  // finished attempt, successful or not, makes room for a new one.
  if (connectFuture_.valid() && !connectFuture_.isReady()) return connectFuture_;
  connectFuture_ = performConnectSse(shared_from_this());
  return connectFuture_;
}

platform::Future<void> GoAgentSessionController::performConnectSse(Self self) {
  // Ends quietly when a piece is missing. Past this point the services stay set for as long as the
  // generation does, since cleanup is what removes them.
  if (!self->sse_ || !self->rest_ || !self->state().session) co_return;
  const std::uint64_t generation = self->generation_;
  // A new connection withdraws an earlier disconnect by the user, so automatic reconnects work
  // again.
  self->userDisconnected_ = false;
  // Comes before the stream is opened, so statuses and events sent during the opening are heard.
  self->subscribeToSseService();
  // Comes before openStream, which chooses its address and way of connecting by the durable chat
  // flag and cursor.
  platform::Future<bool> bootstrapping = bootstrapDurableChat(self);
  co_await bootstrapping;
  if (!self->isCurrent(generation) || !self->state().session) co_return;

  platform::Future<void> opening = openStream(self, generation);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(opening);
  const std::exception_ptr failure = co_await outcome;
  // A missing session is recognized by "404" in the failure's text and leads to a new session; any
  // other failure goes on to the caller.
  if (failure) {
    // The server no longer knows the session.
    if (describeException(failure).text.find("404") == std::string::npos) std::rethrow_exception(failure);
    if (!self->isCurrent(generation)) co_return;
    platform::Future<void> recreating = recreateSession(self, generation);
    co_await recreating;
  }
  if (!self->isCurrent(generation)) co_return;
  // Covers the case that the stream is open but the state does not say so yet.
  self->syncConnectionStateFromTransport();
}

// Opens the stream for the session in the state. The session and the stream service have to be
// present, which both callers ensure before they come here.
platform::Future<void> GoAgentSessionController::openStream(Self self, std::uint64_t generation) {
  // The local pointer keeps the service alive through the wait even if cleanup drops the member.
  const std::shared_ptr<GoAgentSseService> sse = self->sse_;
  const std::string sessionId = self->state().session->sessionId;
  // Read once, so the address and the connect call below cannot disagree.
  const bool durable = self->durableChatActive_;
  const std::string url =
      durable ? GoAgentRestService::getChatSyncStreamUrl(sessionId) : GoAgentRestService::getStreamUrl(sessionId);
  self->update({.phase = GoAgentSessionPhase::connectingStream});
  platform::Future<void> opening =
      durable ? sse->connectWithCursor(self->durableEventCursor_.value_or(""), url) : sse->connect(url);
  co_await opening;
}

// Replaces a session the server no longer knows with a new one and opens its stream. It makes a
// single attempt: another failure, even a second 404, goes to the caller.
platform::Future<void> GoAgentSessionController::recreateSession(Self self, std::uint64_t generation) {
  logWarning("SSE connection failed with 404, recreating session");
  platform::Future<void> attempt = [](Self self, std::uint64_t generation) -> platform::Future<void> {
    const std::shared_ptr<const ChatDomainAdapter> adapter = self->adapter();
    const std::shared_ptr<const AgentSession> old = self->state().session;
    const std::optional<ChatSessionParams> params =
        adapter ? std::optional<ChatSessionParams>(adapter->sessionParams()) : std::nullopt;
    // With an adapter the parameters are asked for afresh; without one the old agent type is kept
    // and no parameters are sent. The skill comes from the old session in both cases.
    platform::Future<AgentSession> creating = self->rest_->createSession(
        adapter ? AgentType(AgentType::build) : old->agentType, sessionOptions(params, old->skill));
    const AgentSession session = co_await creating;
    if (!self->isCurrent(generation)) co_return;
    // Stored before the stream is opened, because openStream takes the session id from the state.
    self->update({.session = std::make_shared<const AgentSession>(session),
                  .workerConnected = session.workerConnected,
                  .phase = GoAgentSessionPhase::sessionCreated});
    logInfo("Session recreated successfully", {{"sessionId", session.sessionId}});
    platform::Future<bool> bootstrapping = bootstrapDurableChat(self);
    co_await bootstrapping;
    if (!self->isCurrent(generation)) co_return;
    // Calls openStream directly. connectSse would hand back the attempt under way, which is the
    // one waiting for this coroutine, and neither would ever finish.
    platform::Future<void> opening = openStream(self, generation);
    co_await opening;
  }(self, generation);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure) && self->isCurrent(generation)) {
    logError("Failed to recreate session", {{"error", describeException(failure).text}});
  }
  // Cancellation is passed on as well, only without an error in the log.
  std::rethrow_exception(failure);
}

void GoAgentSessionController::subscribeToSseService() {
  if (!sse_) return;
  // Subscribing again to the same service is skipped. A new service, or a subscription that has
  // ended, causes both to be replaced, so an event is not handled twice.
  if (subscribedSse_ == sse_ && eventSubscription_.isActive() && statusSubscription_.isActive()) return;
  eventSubscription_.cancel();
  statusSubscription_.cancel();
  // The controller owns the subscriptions; a shared pointer in their callbacks would form a cycle
  // and keep it alive.
  const std::weak_ptr<GoAgentSessionController> weak = weak_from_this();
  eventSubscription_ = sse_->events().listen([weak](const GoAgentEvent& event) {
    if (const Self self = weak.lock()) self->handleEvent(event);
  });
  statusSubscription_ = sse_->status().listen([weak](SseConnectionStatus status) {
    if (const Self self = weak.lock()) self->handleConnectionStatus(status);
  });
  subscribedSse_ = sse_;
}

// Turns a transport status into state. It also drives the polls and the automatic reconnect, so it
// is more than a plain setter.
void GoAgentSessionController::handleConnectionStatus(SseConnectionStatus status) {
  if (!mounted()) return;
  const bool connected = status == SseConnectionStatus::connected;
  GoAgentSessionStateChanges changes{.isConnected = connected,
                                     .phase = phaseForConnectionStatus(status),
                                     .connectionStatus = status,
                                     .clearError = connected};
  // Without a stream no runtime updates arrive, so the last known values of the session and its
  // subagents are no longer claimed.
  if (!connected) {
    changes.runtimeStatus = SessionRuntimeStatus::unknown;
    changes.subagentRuntimeStates = markSubagentRuntimeStatusesUnknown(state().subagentRuntimeStates);
  }
  // Published before the reconnect is started, because runReconnect gives up while the state still
  // says connected.
  update(std::move(changes));
  if (status != SseConnectionStatus::disconnected) return;
  stopFingerprintPoll();
  // A disconnect the user asked for is left alone. The reconnect is bound to the controller's
  // lifetime and ends with it.
  if (!userDisconnected_ && state().session) platform::spawn(lifetime_, reconnectSseIfNeeded());
}

// Goes through handleConnectionStatus, so phase, error and worker poll change just as they would
// on a reported status.
void GoAgentSessionController::syncConnectionStateFromTransport() {
  if (!sse_ || !sse_->isStreamOpen() || state().isConnected) return;
  const std::string sessionId = currentSessionId();
  logInfo("SSE transport is up but session state was stale; reconciling",
          {{"sessionId", sessionId.empty() ? "unknown" : sessionId}});
  handleConnectionStatus(SseConnectionStatus::connected);
}

// Maps a status to a phase and sets the worker poll to match: it runs only while the stream is
// connected and no worker is. A call therefore has effects beyond its answer.
GoAgentSessionPhase GoAgentSessionController::phaseForConnectionStatus(SseConnectionStatus status) {
  switch (status) {
    case SseConnectionStatus::disconnected:
      stopWorkerStatusPoll();
      return GoAgentSessionPhase::disconnected;
    case SseConnectionStatus::connecting:
      return GoAgentSessionPhase::connectingStream;
    case SseConnectionStatus::connected:
      if (state().workerConnected) {
        stopWorkerStatusPoll();
        return GoAgentSessionPhase::ready;
      }
      startWorkerStatusPoll();
      return GoAgentSessionPhase::streamConnected;
    case SseConnectionStatus::reconnecting:
      stopWorkerStatusPoll();
      return GoAgentSessionPhase::reconnecting;
  }
  // Reached only by a value outside the listed ones.
  return GoAgentSessionPhase::disconnected;
}

// The phase after a session reply. It keeps the current phase while the stream is down, and unlike
// phaseForConnectionStatus it never starts the poll.
GoAgentSessionPhase GoAgentSessionController::phaseForCurrentTransport(bool workerConnected) {
  if (!state().isConnected) return state().phase;
  if (workerConnected) {
    stopWorkerStatusPoll();
    return GoAgentSessionPhase::ready;
  }
  return GoAgentSessionPhase::streamConnected;
}

platform::Future<void> GoAgentSessionController::reconnectSseIfNeeded() { return runReconnect(shared_from_this()); }

platform::Future<void> GoAgentSessionController::runReconnect(Self self) {
  if (!self->mounted()) co_return;
  const GoAgentSessionState& current = self->state();
  if (!current.session || current.isConnected || !self->sse_) co_return;
  const std::uint64_t generation = self->generation_;
  // When an attempt is already running, its own phases stay visible; connectSse below then joins
  // it instead of starting another.
  const bool attemptUnderWay = self->connectFuture_.valid() && !self->connectFuture_.isReady();
  if (!attemptUnderWay) {
    self->update({.phase = GoAgentSessionPhase::reconnecting, .connectionStatus = SseConnectionStatus::reconnecting});
  }
  logInfo("SSE disconnected, reconnecting session...");
  platform::Future<void> connecting = self->connectSse();
  platform::Future<std::exception_ptr> outcome = platform::failureOf(connecting);
  const std::exception_ptr failure = co_await outcome;
  if (!failure || !self->isCurrent(generation)) co_return;
  logWarning("Failed to reconnect SSE", {{"error", describeException(failure).text}});
  // Written directly rather than through handleConnectionStatus, which would start the next
  // reconnect at once and loop for as long as the server is down.
  self->update({.isConnected = false,
                .phase = GoAgentSessionPhase::disconnected,
                .connectionStatus = SseConnectionStatus::disconnected});
}

// The missing session is reported through the future, so callers find every failure in one place.
// Unlike the automatic reconnect, a failed attempt reaches the caller.
platform::Future<void> GoAgentSessionController::reconnect() {
  if (!state().session) {
    return platform::Future<void>::failed(std::make_exception_ptr(platform::StateError("No session to reconnect to.")));
  }
  return connectSse();
}

void GoAgentSessionController::disconnect() {
  // Set before the transport is closed, because the disconnected status that follows would
  // otherwise start a reconnect.
  userDisconnected_ = true;
  if (sse_) sse_->disconnect();
  stopWorkerStatusPoll();
  if (!mounted()) return;
  // Session and messages stay in the state, so reconnect can pick up the same session.
  update({.isConnected = false,
          .workerConnected = false,
          .phase = GoAgentSessionPhase::disconnected,
          .runtimeStatus = SessionRuntimeStatus::unknown,
          .connectionStatus = SseConnectionStatus::disconnected,
          .subagentRuntimeStates = markSubagentRuntimeStatusesUnknown(state().subagentRuntimeStates)});
}

std::map<std::string, SubagentRuntimeState> GoAgentSessionController::markSubagentRuntimeStatusesUnknown(
    const std::map<std::string, SubagentRuntimeState>& states) {
  std::map<std::string, SubagentRuntimeState> marked;
  for (const auto& [id, subagent] : states) {
    marked.emplace(id, subagent.withRuntimeStatus(SessionRuntimeStatus::unknown));
  }
  return marked;
}

// The worker poll.

void GoAgentSessionController::startWorkerStatusPoll() {
  // An active poll keeps its count; restarting here would put off the moment it gives up.
  if (workerStatusPoll_.isActive()) return;
  workerPollCount_ = 0;
  const std::weak_ptr<GoAgentSessionController> weak = weak_from_this();
  workerStatusPoll_.start(kWorkerPollInterval, [weak] {
    const Self self = weak.lock();
    // When the controller is gone the tick has nothing to do and answers with a finished future.
    return self ? self->refreshWorkerStatus() : platform::Future<void>::ready();
  });
}

void GoAgentSessionController::stopWorkerStatusPoll() {
  workerStatusPoll_.stop();
  workerPollCount_ = 0;
}

platform::Future<void> GoAgentSessionController::refreshWorkerStatus() {
  // Passes do not overlap: a call during a running request gets that request's future.
  if (workerPass_.valid() && !workerPass_.isReady()) return workerPass_;
  workerPass_ = runWorkerPoll(shared_from_this());
  return workerPass_;
}

platform::Future<void> GoAgentSessionController::runWorkerPoll(Self self) {
  if (!self->mounted()) co_return;
  const std::shared_ptr<GoAgentRestService> rest = self->rest_;
  if (!rest || !self->state().session) co_return;
  // The poll ends itself once its question is settled or the stream has gone.
  if (!self->state().isConnected || self->state().workerConnected) {
    self->stopWorkerStatusPoll();
    co_return;
  }
  const std::uint64_t generation = self->generation_;
  const std::string sessionId = self->state().session->sessionId;
  platform::Future<void> attempt = [](Self self, std::shared_ptr<GoAgentRestService> rest, std::uint64_t generation,
                                      std::string sessionId) -> platform::Future<void> {
    platform::Future<AgentSession> reading = rest->getSession(sessionId);
    const AgentSession session = co_await reading;
    // A reply for a session that was replaced meanwhile says nothing about the current one.
    if (!self->isCurrent(generation) || self->currentSessionId() != sessionId) co_return;
    if (session.workerConnected) {
      self->workerPollCount_ = 0;
      self->update({.session = std::make_shared<const AgentSession>(session),
                    .workerConnected = true,
                    .phase = GoAgentSessionPhase::ready});
      self->stopWorkerStatusPoll();
      co_return;
    }
    // Counted before the comparison, so the reply that reaches kWorkerPollLimit is the one that
    // ends the poll. A failed request throws before this line and does not count.
    const bool exhausted = ++self->workerPollCount_ >= kWorkerPollLimit;
    // Giving up shows the worker as offline only for a session that needs its own; any other stays
    // at streamConnected. The polling stops either way.
    self->update({.session = std::make_shared<const AgentSession>(session),
                  .workerConnected = false,
                  .phase = exhausted && session.requiresOwnWorker() ? GoAgentSessionPhase::workerOffline
                                                                    : GoAgentSessionPhase::streamConnected});
    if (exhausted) self->stopWorkerStatusPoll();
  }(self, rest, generation, sessionId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A failed request is only logged, and the poll goes on with its next tick.
  if (!failure || platform::isCancellation(failure) || !self->isCurrent(generation)) co_return;
  logWarning("Failed to refresh worker status: " + describeException(failure).text);
}

// The fingerprint poll.

void GoAgentSessionController::startFingerprintPoll() {
  if (fingerprintPoll_.isActive()) return;
  const std::shared_ptr<const ChatDomainAdapter> current = adapter();
  // An adapter without a probe has nothing to compare, so no timer is started.
  if (!current || !current->fingerprint()) return;
  const std::weak_ptr<GoAgentSessionController> weak = weak_from_this();
  fingerprintPoll_.start(kFingerprintPollInterval, [weak] {
    const Self self = weak.lock();
    return self ? self->pollFingerprint() : platform::Future<void>::ready();
  });
}

void GoAgentSessionController::stopFingerprintPoll() {
  fingerprintPoll_.stop();
  // Forgetting the value makes the first result after a restart a new baseline. Raising the epoch
  // makes a pass that is still under way drop its result instead of setting that baseline.
  lastFingerprint_.reset();
  ++fingerprintEpoch_;
}

platform::Future<void> GoAgentSessionController::pollFingerprint(bool force) {
  const bool underWay = fingerprintPass_.valid() && !fingerprintPass_.isReady();
  // An ordinary tick joins the running pass. A forced call may not, since that pass could have
  // read its value too early; it is queued behind it instead.
  if (underWay && !force) return fingerprintPass_;
  fingerprintPass_ =
      runFingerprintPoll(shared_from_this(), force, underWay ? fingerprintPass_ : platform::Future<void>());
  return fingerprintPass_;
}

void GoAgentSessionController::pollFingerprintOnceAfterIdle() {
  const std::shared_ptr<const ChatDomainAdapter> current = adapter();
  if (!current || !current->fingerprint()) return;
  // Forced, because after a run the status is no longer running and an ordinary pass would end
  // without probing.
  platform::spawn(lifetime_, pollFingerprint(true));
}

platform::Future<void> GoAgentSessionController::runFingerprintPoll(Self self, bool force,
                                                                    platform::Future<void> before) {
  if (before.valid()) {
    // The pass before never fails; this one starts when it is done, so their results do not cross.
    co_await before;
  }
  if (!self->mounted()) co_return;
  if (!force && self->state().runtimeStatus != SessionRuntimeStatus::running) co_return;
  const std::shared_ptr<const ChatDomainAdapter> adapter = self->adapter();
  const ChatFingerprintProbe probe = adapter ? adapter->fingerprint() : ChatFingerprintProbe();
  if (!probe) co_return;
  // Both numbers are taken after the wait for the earlier pass, so a stop during that wait does
  // not void this one.
  const std::uint64_t generation = self->generation_;
  const std::uint64_t epoch = self->fingerprintEpoch_;
  platform::Future<void> attempt = [](Self self, std::shared_ptr<const ChatDomainAdapter> adapter,
                                      ChatFingerprintProbe probe, std::uint64_t generation,
                                      std::uint64_t epoch) -> platform::Future<void> {
    platform::Future<Json> probing = probe(self->ref());
    const Json next = co_await probing;
    if (!self->isCurrent(generation) || self->fingerprintEpoch_ != epoch) co_return;
    // The first result is only stored. The sequence "a", "a", "b" triggers one refresh, at "b".
    if (self->lastFingerprint_ && *self->lastFingerprint_ != next) {
      logInfo("Fingerprint changed, triggering refresh", {{"sessionKey", self->sessionKey_},
                                                          {"prev", fingerprintText(*self->lastFingerprint_)},
                                                          {"next", fingerprintText(next)}});
      adapter->onFingerprintChanged(self->ref());
    }
    self->lastFingerprint_ = next;
  }(self, adapter, probe, generation, epoch);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure) || !self->isCurrent(generation)) co_return;
  logError("Fingerprint poll failed: " + describeException(failure).text);
}

// The cancel-suppression gate.

void GoAgentSessionController::suppressRunningAfterCancel() {
  // Calling this again starts the full window anew.
  cancelSuppressedUntil_ = platform::Clock::current().now() + kCancelSuppressionWindow;
}

void GoAgentSessionController::clearCancelSuppression() { cancelSuppressedUntil_.reset(); }

SessionRuntimeStatus GoAgentSessionController::gateRuntimeStatus(SessionRuntimeStatus status) {
  if (!cancelSuppressedUntil_) return status;
  // Inside the window a running status is taken for a late echo of the cancelled run and reported
  // as idle.
  if (platform::Clock::current().now() < *cancelSuppressedUntil_ && status == SessionRuntimeStatus::running) {
    return SessionRuntimeStatus::idle;
  }
  // Any other status, or any status at or after the deadline, lifts the gate for good: after
  // running (shown as idle) and then idle, the next running passes unchanged, even inside the
  // window.
  cancelSuppressedUntil_.reset();
  return status;
}

// Cleanup.

void GoAgentSessionController::cleanup() {
  // Raised first, so work begun earlier finds itself outdated at its next check. The published
  // state is not touched here; a caller that wants it empty has to reset it, as createNewSession
  // does.
  ++generation_;
  ++bootstrapSequence_;
  lastEventSequence_ = 0;
  typedSnapshotSeen_ = false;
  transcriptSeeded_ = false;
  durableChatActive_ = false;
  durableEventCursor_.reset();
  appliedRevisions_ = ChatSyncRevisions{};
  targetRevision_ = 0;
  syncRun_ = platform::Future<void>();

  legacyBootstrapTimer_.cancel();
  cancelSuppressedUntil_.reset();
  stopFingerprintPoll();
  stopWorkerStatusPoll();

  eventSubscription_.cancel();
  statusSubscription_.cancel();
  subscribedSse_.reset();
  // Its listeners are gone, so the disconnected status it emits is not seen here.
  if (sse_) sse_->disconnect();
  sse_.reset();
  rest_.reset();
  // Forgets an attempt that may still be running, so the next connectSse starts its own instead of
  // joining one for the old session.
  connectFuture_ = platform::Future<void>();
}

// Automatic disposal is off, so a session and its stream go on while no view watches them.
const platform::NotifierProviderFamily<GoAgentSessionController, std::string> goAgentSessionControllerProvider =
    platform::NotifierProviderFamily<GoAgentSessionController, std::string>("goAgentSessionControllerProvider")
        .autoDispose(false);

}  // namespace tessarel
