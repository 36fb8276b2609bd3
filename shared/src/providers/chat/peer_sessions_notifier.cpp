/*
 * Keeps the session list of one assessment and the read-only view of a selected session up to
 * date. The list comes from a REST call and takes statuses from the assessment hub; a selection is
 * read once over REST and, if active, followed on its own event stream. Three guards order the
 * asynchronous work: `selection_` marks replies for an earlier selection, `lastAppliedVersion_`
 * holds back older states, and `peerSnapshotSeen_` switches from diffs to typed snapshots.
 * Handlers copy the state, change the copy and publish it, so a step that throws before publishing
 * leaves the visible state alone.
 */
#include "shared/src/providers/chat/peer_sessions_notifier.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/peer_session_state_projections.h"
#include "shared/src/providers/chat/peer_session_status_events.h"
#include "shared/src/services/chat/assessment_event_hub.h"
#include "shared/src/services/chat/go_agent_event.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {
namespace {

std::string sessionsFailureText(const std::exception_ptr& failure) { return describeException(failure).text; }

std::vector<PeerSession> withStatus(const std::vector<PeerSession>& sessions, SessionRuntimeStatus status) {
  std::vector<PeerSession> changed;
  changed.reserve(sessions.size());
  for (const PeerSession& session : sessions) changed.push_back(session.copyWith(std::nullopt, status));
  return changed;
}

}  // namespace

PeerSessionsState PeerSessionsNotifier::build() {
  // The callbacks hold weak pointers, so neither the dispose hook nor the delayed fetch keeps the
  // notifier alive.
  std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
  ref().onDispose([weak] {
    const Self self = weak.lock();
    if (!self) return;
    self->listRefresh_.cancel();
    self->liveUpdatesWanted_ = false;
    self->closeAssessmentStream();
    self->disconnectPeerStream();
    self->lifetime_.cancel();
  });
  // The first fetch is put off so that the empty state returned below is in place before the fetch
  // reads and replaces it.
  platform::runLater(lifetime_, [weak] {
    if (const Self self = weak.lock()) platform::spawn(self->lifetime_, self->fetchPeerSessions());
  });
  return PeerSessionsState{};
}

// The single gate for state changes: work that finishes after disposal may still call it, and the
// result is dropped.
void PeerSessionsNotifier::publish(PeerSessionsState next) {
  if (!disposed()) setState(std::move(next));
}

platform::Future<void> PeerSessionsNotifier::fetchPeerSessions() { return runFetch(shared_from_this()); }

platform::Future<void> PeerSessionsNotifier::runFetch(Self self) {
  // The lambda captures nothing and takes `self` as a parameter. The closure is a temporary that
  // is gone after this statement, while parameters live in the coroutine frame across each await.
  platform::Future<void> attempt = [](Self self) -> platform::Future<void> {
    auto clientLoad = self->ref().future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (self->disposed()) co_return;
    platform::Future<std::vector<PeerSession>> listing =
        GoAgentRestService(client).listSessionsByAssessment(self->assessmentId_);
    std::vector<PeerSession> sessions = co_await listing;
    if (self->disposed()) co_return;
    // Read after the last await, so a selection or status change made while the request ran is
    // kept and not overwritten by an older copy.
    PeerSessionsState next = self->state();
    // The selected session gets its refreshed row; if the new list lacks it, the previous row
    // stays selected.
    if (next.selectedPeer) {
      for (const PeerSession& session : sessions) {
        if (session.sessionId == next.selectedPeer->sessionId) next.selectedPeer = session;
      }
    }
    next.sessions = std::move(sessions);
    self->publish(std::move(next));
  }(self);
  // The failure comes back as a value, cancellation included, so nothing is thrown to whoever
  // awaits the fetch. After a failure the current list remains on show.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure) || self->disposed()) co_return;
  logError(kPeerSessionsFetchFailedLog + sessionsFailureText(failure));
}

// Calling it again has no effect until disposal clears the flag; selecting a session also passes
// through here.
void PeerSessionsNotifier::enableLiveUpdates() {
  if (liveUpdatesWanted_ || disposed()) return;
  liveUpdatesWanted_ = true;
  platform::spawn(lifetime_, connectAssessmentStream(shared_from_this()));
}

platform::Future<void> PeerSessionsNotifier::connectAssessmentStream(Self self) {
  if (self->assessmentHub_ || self->streamConnecting_) co_return;
  // Set before the first await, because `assessmentHub_` is still empty while the client loads and
  // a second call in that gap would connect twice.
  self->streamConnecting_ = true;
  platform::Future<void> attempt = [](Self self) -> platform::Future<void> {
    auto clientLoad = self->ref().future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (self->disposed()) co_return;
    std::shared_ptr<AssessmentEventHub> hub = AssessmentEventHub::forAssessment(client, self->assessmentId_);
    self->assessmentHub_ = hub;
    std::weak_ptr<PeerSessionsNotifier> weak = self;
    // Subscribed before connect() is called, so a status or event delivered during connecting is
    // not missed.
    self->assessmentStatus_ = hub->status().listen([weak](SseConnectionStatus status) {
      const Self held = weak.lock();
      // While connecting, the last known statuses stay; any other state short of connected means
      // they can no longer be vouched for.
      if (held && !held->disposed() && status != SseConnectionStatus::connected &&
          status != SseConnectionStatus::connecting) {
        held->markSessionsUnknown();
      }
    });
    self->assessmentEvents_ = hub->events().listen([weak](const GoAgentEvent& event) {
      if (const Self held = weak.lock(); held && !held->disposed()) held->dispatchAssessmentEvent(event);
    });
    platform::Future<void> connecting = hub->connect();
    co_await connecting;
    self->streamConnecting_ = false;
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  self->streamConnecting_ = false;
  // The hub arranges its own reconnection.
  if (platform::isCancellation(failure) || self->disposed()) co_return;
  logError("Failed to connect assessment SSE: " + sessionsFailureText(failure));
  self->markSessionsUnknown();
}

// Each projection finishes before its result is published, so a malformed event is logged, leaves
// the list as it was and does not stop later events.
void PeerSessionsNotifier::dispatchAssessmentEvent(const GoAgentEvent& event) {
  try {
    if (event.name == "snapshot") {
      PeerSessionsState next = state();
      next.sessions = applyAssessmentStatusSnapshot(next.sessions, event);
      publish(std::move(next));
    } else if (event.name == "peer_status") {
      PeerStatusUpdate update = applyPeerStatus(state().sessions, event);
      if (update.sessions) {
        PeerSessionsState next = state();
        next.sessions = std::move(*update.sessions);
        publish(std::move(next));
      } else if (update.unlistedSession) {
        scheduleListRefresh();
      }
    }
  } catch (...) {
    logError(kAssessmentEventParseFailedLog + sessionsFailureText(std::current_exception()));
  }
}

// Both subscriptions end before the hub is released, so letting go of it cannot call back into
// this notifier.
void PeerSessionsNotifier::closeAssessmentStream() {
  assessmentEvents_.cancel();
  assessmentStatus_.cancel();
  assessmentHub_.reset();
}

// Touches the listed rows alone; the selected session's own row and `runtimeStatus` follow its
// separate stream.
void PeerSessionsNotifier::markSessionsUnknown() {
  PeerSessionsState next = state();
  next.sessions = withStatus(next.sessions, SessionRuntimeStatus::unknown);
  publish(std::move(next));
}

// Status events cannot add a row, so a session missing from the list can appear only through a new
// listing, fetched after a delay.
void PeerSessionsNotifier::scheduleListRefresh() {
  std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
  listRefresh_ = platform::Clock::current().timer(kListRefreshDelay, [weak] {
    const Self self = weak.lock();
    if (self && !self->disposed()) platform::spawn(self->lifetime_, self->fetchPeerSessions());
  });
}

// Passing no session closes the current view. Choosing the same session again counts as a new
// selection and starts over from an empty buffer.
void PeerSessionsNotifier::selectPeer(std::optional<PeerSession> session) {
  if (disposed()) return;
  enableLiveUpdates();
  disconnectPeerStream();
  // Must move before openPeer() starts, which takes the number as its ticket. A read begun under 3
  // that returns when the counter is 4 ends without publishing or logging.
  ++selection_;
  PeerSessionsState next = state();
  next.selectedPeer = session;
  next.stateBuffer.reset();
  next.streamingMessage.clear();
  next.peerConnectionStatus = SseConnectionStatus::disconnected;
  next.isLoading = session.has_value();
  next.runtimeStatus = session ? session->status : SessionRuntimeStatus(SessionRuntimeStatus::unknown);
  publish(std::move(next));
  if (session) platform::spawn(lifetime_, openPeer(shared_from_this(), std::move(*session)));
}

// The stored state is read before the stream opens, so the stream's diffs are measured against the
// version that read applied. fetchPeerState() deals with its own failures, so an active session
// still gets its stream after a failed read; an inactive one is read and not followed.
platform::Future<void> PeerSessionsNotifier::openPeer(Self self, PeerSession session) {
  const std::uint64_t selection = self->selection_;
  platform::Future<void> reading = fetchPeerState(self, session.sessionId, std::nullopt);
  co_await reading;
  if (self->disposed() || self->selection_ != selection || !session.isActive) co_return;
  platform::Future<void> connecting = connectPeerStream(self, session.sessionId);
  co_await connecting;
}

// Subscriptions are cancelled before the stream is disposed, so a status sent while closing does
// not reach the state. Resetting the version matters for the next session: with 40 left over from
// the previous one, its version 3 would be dropped as old.
void PeerSessionsNotifier::disconnectPeerStream() {
  peerFallback_.cancel();
  peerEvents_.cancel();
  peerStatus_.cancel();
  if (peerStream_) std::exchange(peerStream_, nullptr)->dispose();
  peerSnapshotSeen_ = false;
  lastAppliedVersion_ = BigInteger();
}

platform::Future<void> PeerSessionsNotifier::connectPeerStream(Self self, std::string sessionId) {
  const std::uint64_t selection = self->selection_;
  platform::Future<void> attempt = [](Self self, std::string sessionId,
                                      std::uint64_t selection) -> platform::Future<void> {
    auto clientLoad = self->ref().future(httpClientProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // Checked before the stream is created: a superseded call would otherwise overwrite the
    // `peerStream_` of the newer selection.
    if (self->disposed() || self->selection_ != selection) co_return;
    std::shared_ptr<GoAgentSseService> stream = GoAgentSseService::create(std::move(client));
    // The field lets disconnectPeerStream() dispose the stream, while the local pointer keeps the
    // object alive for as long as connect() is being awaited.
    self->peerStream_ = stream;
    std::weak_ptr<PeerSessionsNotifier> weak = self;
    self->peerStatus_ = stream->status().listen([weak](SseConnectionStatus status) {
      if (const Self held = weak.lock()) held->onPeerConnectionStatus(status);
    });
    self->peerEvents_ = stream->events().listen([weak](const GoAgentEvent& event) {
      if (const Self held = weak.lock()) held->onPeerEvent(event);
    });
    platform::Future<void> connecting = stream->connect(GoAgentRestService::getStreamUrl(sessionId, true));
    co_await connecting;
  }(self, std::move(sessionId), selection);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // The stream arranges its own reconnection.
  if (!failure || platform::isCancellation(failure) || self->disposed() || self->selection_ != selection) co_return;
  logError(kPeerSseConnectFailedLog + sessionsFailureText(failure));
}

void PeerSessionsNotifier::onPeerConnectionStatus(SseConnectionStatus status) {
  if (disposed()) return;
  PeerSessionsState next = state();
  next.peerConnectionStatus = status;
  // This includes connecting: the status shown is a live one or `unknown`. The buffer and its
  // messages stay visible until newer data arrives.
  if (status != SseConnectionStatus::connected) next.runtimeStatus = SessionRuntimeStatus::unknown;
  publish(std::move(next));
}

// An event that cannot be processed is logged here, and the subscription carries on with the next
// one.
void PeerSessionsNotifier::onPeerEvent(const GoAgentEvent& event) {
  if (disposed()) return;
  try {
    handlePeerEvent(event);
  } catch (...) {
    logError(kPeerEventFailedLog + sessionsFailureText(std::current_exception()));
  }
}

void PeerSessionsNotifier::handlePeerEvent(const GoAgentEvent& event) {
  using Type = GoAgentEventType;
  const Json empty = Json::object();
  // A missing or non-object payload is read as an empty object, so the snapshot cases below fall
  // back to their defaults for absent keys.
  const Json& payload = event.payload && event.payload->is_object() ? *event.payload : empty;
  switch (event.type) {
    case Type::connected: {
      // Each connection starts over, since the new one has yet to send a snapshot. If none has
      // come when the timer fires, the state is read over REST instead.
      peerSnapshotSeen_ = false;
      std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
      peerFallback_ = platform::Clock::current().timer(kSnapshotFallbackDelay, [weak] {
        const Self self = weak.lock();
        if (self && !self->disposed() && !self->peerSnapshotSeen_) self->refetchPeerState(std::nullopt);
      });
      return;
    }
    case Type::token: {
      // Loose tokens count only until a snapshot or a versioned state has been applied. From then
      // on the text arrives whole as `streamingText`, and appending tokens to it would repeat
      // parts.
      if (peerSnapshotSeen_ || lastAppliedVersion_ != BigInteger() || !event.content) return;
      PeerSessionsState next = state();
      next.streamingMessage += *event.content;
      publish(std::move(next));
      return;
    }
    case Type::clearChat: {
      // Back to the default version, so the next state after the clearing is accepted even if its
      // number is below the last one applied.
      lastAppliedVersion_ = BigInteger();
      PeerSessionsState next = state();
      next.stateBuffer.reset();
      next.streamingMessage.clear();
      publish(std::move(next));
      return;
    }
    case Type::stateChanged:
      // Once typed snapshots arrive they are the source of the state, and a diff on top would mix
      // two views of it.
      if (peerSnapshotSeen_) return;
      if (event.stateDiff) {
        applyPeerStateDiff(*event.stateDiff, event.stateVersion.value_or(BigInteger()));
      } else {
        // Without a diff the event merely announces a version; passing it on lets the fetch be
        // skipped when that version is already applied.
        refetchPeerState(event.stateVersion);
      }
      return;
    case Type::transcriptSnapshot: {
      noteTypedSnapshot();
      PeerSessionsState next = state();
      // The loose text and runtime status are passed along for the case without a buffer, where
      // they are all that is known so far.
      SessionStateBuffer buffer =
          peerStateWithTranscript(payload, next.stateBuffer, next.streamingMessage, next.runtimeStatus);
      // `streamingMessage` mirrors the buffer's text and is copied first, because the next line
      // moves the buffer away. The other places that store a buffer do the same.
      next.streamingMessage = buffer.streamingText;
      next.stateBuffer = std::move(buffer);
      publish(std::move(next));
      return;
    }
    case Type::promptQueueSnapshot:
    case Type::boardSnapshot:
    case Type::subagentsSnapshot:
      // The content is not used, but its arrival shows that this stream sends typed snapshots,
      // which stops the REST fallback and the handling of diffs.
      noteTypedSnapshot();
      return;
    case Type::runtimeSnapshot: {
      noteTypedSnapshot();
      const SessionRuntimeStatus status = SessionRuntimeStatus::fromString(readString(payload, "status"));
      if (status != SessionRuntimeStatus::unknown) applySelectedPeerRuntimeStatus(status);
      // Read after the status call above, which publishes a state of its own; a copy taken earlier
      // would undo it.
      PeerSessionsState next = state();
      // Until a transcript or a fetched state has created a buffer, the status is the one thing
      // taken from this snapshot.
      if (!next.stateBuffer) return;
      SessionStateBuffer buffer = peerStateWithRuntime(payload, *next.stateBuffer);
      next.streamingMessage = buffer.streamingText;
      next.stateBuffer = std::move(buffer);
      publish(std::move(next));
      return;
    }
    case Type::statusChanged: {
      const SessionRuntimeStatus status = SessionRuntimeStatus::fromString(event.newStatus);
      if (status != SessionRuntimeStatus::unknown) applySelectedPeerRuntimeStatus(status);
      return;
    }
    default:
      return;
  }
}

void PeerSessionsNotifier::noteTypedSnapshot() {
  peerSnapshotSeen_ = true;
  peerFallback_.cancel();
}

void PeerSessionsNotifier::refetchPeerState(std::optional<BigInteger> serverVersion) {
  const std::optional<PeerSession>& selected = state().selectedPeer;
  // The timer or an event may ask for this with nothing selected or the stream closed; there is
  // then no view to refresh.
  if (!selected || !peerStream_) return;
  platform::spawn(lifetime_, fetchPeerState(shared_from_this(), selected->sessionId, std::move(serverVersion)));
}

void PeerSessionsNotifier::applyPeerStateDiff(const Json& diff, const BigInteger& version) {
  // Strictly newer versions pass: at 5, a repeated 5 or a late 4 is dropped and 6 is applied.
  if (!(version > lastAppliedVersion_)) return;
  PeerSessionsState next = state();
  // The diff is projected before the version is recorded. If 6 turns out malformed and throws, the
  // version stays at 5, so a later read that returns 6 is still accepted.
  SessionStateBuffer buffer = peerStateFromDiff(diff, version, next.stateBuffer);
  lastAppliedVersion_ = version;
  const bool hasStatus = diff.contains("status");
  const SessionRuntimeStatus status = buffer.status;
  next.streamingMessage = buffer.streamingText;
  next.stateBuffer = std::move(buffer);
  publish(std::move(next));
  // Without the key the buffer's status is just the carried-over one, which must not overwrite the
  // row's possibly newer status.
  if (hasStatus) applySelectedPeerRuntimeStatus(status);
}

// Writes the status to the selected session, its rows in the list and `runtimeStatus` in one
// publish, so the three agree. With nothing selected it changes nothing.
void PeerSessionsNotifier::applySelectedPeerRuntimeStatus(SessionRuntimeStatus status) {
  PeerSessionsState next = state();
  if (!next.selectedPeer) return;
  const std::string id = next.selectedPeer->sessionId;
  next.selectedPeer = next.selectedPeer->copyWith(std::nullopt, status);
  for (PeerSession& session : next.sessions) {
    if (session.sessionId == id) session = session.copyWith(std::nullopt, status);
  }
  next.runtimeStatus = status;
  publish(std::move(next));
}

platform::Future<void> PeerSessionsNotifier::fetchPeerState(Self self, std::string sessionId,
                                                            std::optional<BigInteger> serverVersion) {
  const std::uint64_t selection = self->selection_;
  // Spares the request when the announced version is already on show; a call without a version
  // goes on to read.
  if (serverVersion && *serverVersion <= self->lastAppliedVersion_) co_return;
  platform::Future<void> attempt = [](Self self, std::string sessionId,
                                      std::uint64_t selection) -> platform::Future<void> {
    auto clientLoad = self->ref().future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (self->disposed() || self->selection_ != selection) co_return;
    platform::Future<SessionStateBuffer> reading = GoAgentRestService(client).getState(sessionId, true);
    SessionStateBuffer buffer = co_await reading;
    if (self->disposed() || self->selection_ != selection) co_return;
    PeerSessionsState next = self->state();
    next.isLoading = false;
    // A diff may have been applied while the request ran. If that brought the version to 12 and
    // the reply carries 10, the reply just ends the loading state.
    if (buffer.version > self->lastAppliedVersion_) {
      self->lastAppliedVersion_ = buffer.version;
      next.streamingMessage = buffer.streamingText;
      next.runtimeStatus = buffer.status;
      next.stateBuffer = std::move(buffer);
    }
    self->publish(std::move(next));
  }(self, sessionId, selection);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // After a change of selection the loading flag belongs to the newer one, so a failure of the old
  // read must leave it alone.
  if (!failure || platform::isCancellation(failure) || self->disposed() || self->selection_ != selection) co_return;
  if (isNotFoundError(failure)) {
    logWarning(kPeerStateNotFoundLog + sessionId);
  } else {
    logError(kPeerStateFetchFailedLog + sessionsFailureText(failure));
  }
  // A failed read ends the loading state too, keeping whatever buffer is there.
  PeerSessionsState next = self->state();
  next.isLoading = false;
  self->publish(std::move(next));
}

const platform::NotifierProviderFamily<PeerSessionsNotifier, std::string> peerSessionsProvider =
    platform::NotifierProviderFamily<PeerSessionsNotifier, std::string>("peerSessionsProvider");

}  // namespace tessarel
