#include "shared/src/providers/chat/peer_sessions_notifier.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_rest.h"
#include "shared/src/providers/chat/peer_session_status_events.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

std::vector<PeerSession> withStatus(const std::vector<PeerSession>& sessions, SessionRuntimeStatus status) {
  std::vector<PeerSession> changed;
  changed.reserve(sessions.size());
  for (const PeerSession& session : sessions) changed.push_back(session.copyWith(std::nullopt, status));
  return changed;
}

}  // namespace

PeerSessionsState PeerSessionsNotifier::build() {
  std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
  ref().onDispose([weak] {
    const Self self = weak.lock();
    if (!self) return;
    self->listRefresh_.cancel();
    self->reconnect_.cancel();
    self->liveUpdatesWanted_ = false;
    self->closeAssessmentStream();
    self->lifetime_.cancel();
  });
  platform::runLater(lifetime_, [weak] {
    if (const Self self = weak.lock()) platform::spawn(self->lifetime_, self->fetchPeerSessions());
  });
  return PeerSessionsState{};
}

void PeerSessionsNotifier::publish(PeerSessionsState next) {
  if (!disposed()) setState(std::move(next));
}

platform::Future<void> PeerSessionsNotifier::fetchPeerSessions() { return runFetch(shared_from_this()); }

platform::Future<void> PeerSessionsNotifier::runFetch(Self self) {
  std::exception_ptr failure;
  try {
    auto clientLoad = self->ref().future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (self->disposed()) co_return;
    platform::Future<std::vector<PeerSession>> listing =
        GoAgentRestService(client).listSessionsByAssessment(self->assessmentId_);
    std::vector<PeerSession> sessions = co_await listing;
    if (self->disposed()) co_return;
    PeerSessionsState next = self->state();
    if (next.selectedPeer) {
      for (const PeerSession& session : sessions) {
        if (session.sessionId == next.selectedPeer->sessionId) next.selectedPeer = session;
      }
    }
    next.sessions = std::move(sessions);
    self->publish(std::move(next));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure) || self->disposed()) co_return;
  logError(kPeerSessionsFetchFailedLog + failureText(failure));
}

void PeerSessionsNotifier::enableLiveUpdates() {
  if (liveUpdatesWanted_ || disposed()) return;
  liveUpdatesWanted_ = true;
  platform::spawn(lifetime_, connectAssessmentStream(shared_from_this()));
}

platform::Future<void> PeerSessionsNotifier::connectAssessmentStream(Self self) {
  if (self->streamConnected_ || self->streamConnecting_ || self->lines_.isActive()) co_return;
  self->streamConnecting_ = true;
  std::exception_ptr failure;
  try {
    auto clientLoad = self->ref().future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (self->disposed()) co_return;
    platform::HttpRequest request;
    request.url = GoAgentRestService::getAssessmentStreamUrl(self->assessmentId_);
    request.headers = {{"Accept", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    platform::Future<std::shared_ptr<HttpStreamingConnection>> opening =
        client->openStreamingConnection(std::move(request));
    std::shared_ptr<HttpStreamingConnection> connection = co_await opening;
    self->streamConnecting_ = false;
    if (self->disposed()) {
      connection->close();
      co_return;
    }
    if (connection->statusCode() != 200) {
      connection->close();
      logWarning("Assessment SSE failed with status " + std::to_string(connection->statusCode()));
      self->handleAssessmentDisconnect();
      co_return;
    }
    self->connection_ = std::move(connection);
    self->streamConnected_ = true;
    self->reader_.clear();
    self->eventName_.clear();
    self->eventData_.clear();
    self->armHeartbeat();
    std::weak_ptr<PeerSessionsNotifier> weak = self;
    self->lines_ = self->connection_->body().listen(
        [weak](const std::string& chunk) {
          if (const Self held = weak.lock()) held->onStreamText(chunk);
        },
        [weak](std::exception_ptr error) {
          const Self held = weak.lock();
          if (!held || held->disposed()) return;
          logError("Assessment SSE error: " + failureText(error));
          held->handleAssessmentDisconnect();
        },
        [weak] {
          const Self held = weak.lock();
          if (!held || held->disposed()) return;
          logInfo("Assessment SSE stream closed");
          held->handleAssessmentDisconnect();
        });
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  self->streamConnecting_ = false;
  if (platform::isCancellation(failure) || self->disposed()) co_return;
  logError("Failed to connect assessment SSE: " + failureText(failure));
  self->handleAssessmentDisconnect();
}

void PeerSessionsNotifier::onStreamText(const std::string& chunk) {
  if (disposed()) return;
  try {
    reader_.append(chunk);
    while (const std::optional<std::string_view> line = reader_.nextLine()) {
      onStreamLine(*line);
      if (disposed() || !streamConnected_) return;
    }
  } catch (...) {
    logError("Assessment SSE error: " + failureText(std::current_exception()));
    handleAssessmentDisconnect();
  }
}

void PeerSessionsNotifier::onStreamLine(std::string_view line) {
  armHeartbeat();
  if (line.starts_with("event:")) {
    eventName_ = std::string(trimText(line.substr(6)));
  } else if (line.starts_with("data:")) {
    if (!eventData_.empty()) eventData_ += "\n";
    eventData_ += trimText(line.substr(5));
  } else if (line.empty()) {
    const std::string name = std::exchange(eventName_, {});
    const std::string data = std::exchange(eventData_, {});
    const std::string trimmed(trimText(data));
    if (!name.empty() && !trimmed.empty()) dispatchAssessmentEvent(name, trimmed);
  }
}

void PeerSessionsNotifier::dispatchAssessmentEvent(const std::string& name, const std::string& data) {
  try {
    if (name == "snapshot") {
      PeerSessionsState next = state();
      next.sessions = applyAssessmentStatusSnapshot(next.sessions, data);
      publish(std::move(next));
    } else if (name == "peer_status") {
      PeerStatusUpdate update = applyPeerStatus(state().sessions, data);
      if (update.sessions) {
        PeerSessionsState next = state();
        next.sessions = std::move(*update.sessions);
        publish(std::move(next));
      } else if (update.unlistedSession) {
        scheduleListRefresh();
      }
    }
  } catch (...) {
    logError(kAssessmentEventParseFailedLog + failureText(std::current_exception()));
  }
}

void PeerSessionsNotifier::armHeartbeat() {
  std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
  heartbeat_ = platform::Clock::current().timer(kHeartbeatTimeout, [weak] {
    const Self self = weak.lock();
    if (!self || self->disposed()) return;
    logWarning(kAssessmentSseHeartbeatTimeoutLog);
    self->handleAssessmentDisconnect();
  });
}

void PeerSessionsNotifier::closeAssessmentStream() {
  streamConnected_ = false;
  heartbeat_.cancel();
  lines_.cancel();
  if (connection_) std::exchange(connection_, nullptr)->close();
}

void PeerSessionsNotifier::handleAssessmentDisconnect() {
  closeAssessmentStream();
  if (disposed()) return;
  PeerSessionsState next = state();
  next.sessions = withStatus(next.sessions, SessionRuntimeStatus::unknown);
  publish(std::move(next));
  std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
  reconnect_ = platform::Clock::current().timer(kReconnectDelay, [weak] {
    const Self self = weak.lock();
    if (!self || self->disposed() || !self->liveUpdatesWanted_ || self->streamConnected_) return;
    platform::spawn(self->lifetime_, connectAssessmentStream(self));
  });
}

void PeerSessionsNotifier::scheduleListRefresh() {
  std::weak_ptr<PeerSessionsNotifier> weak = weak_from_this();
  listRefresh_ = platform::Clock::current().timer(kListRefreshDelay, [weak] {
    const Self self = weak.lock();
    if (self && !self->disposed()) platform::spawn(self->lifetime_, self->fetchPeerSessions());
  });
}

void PeerSessionsNotifier::selectPeer(std::optional<PeerSession> session) {
  if (disposed()) return;
  enableLiveUpdates();
  ++selection_;
  lastAppliedVersion_ = BigInteger();
  PeerSessionsState next = state();
  next.selectedPeer = session;
  next.stateBuffer.reset();
  next.streamingMessage.clear();
  next.peerConnectionStatus = SseConnectionStatus::disconnected;
  next.isLoading = session.has_value();
  next.runtimeStatus = session ? session->status : SessionRuntimeStatus(SessionRuntimeStatus::unknown);
  publish(std::move(next));
  if (session) platform::spawn(lifetime_, fetchPeerState(shared_from_this(), session->sessionId, std::nullopt));
}

platform::Future<void> PeerSessionsNotifier::fetchPeerState(Self self, std::string sessionId,
                                                            std::optional<BigInteger> serverVersion) {
  const std::uint64_t selection = self->selection_;
  if (serverVersion && *serverVersion <= self->lastAppliedVersion_) co_return;
  std::exception_ptr failure;
  try {
    auto clientLoad = self->ref().future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (self->disposed() || self->selection_ != selection) co_return;
    platform::Future<SessionStateBuffer> reading = GoAgentRestService(client).getState(sessionId, true);
    SessionStateBuffer buffer = co_await reading;
    if (self->disposed() || self->selection_ != selection) co_return;
    PeerSessionsState next = self->state();
    next.isLoading = false;
    if (buffer.version > self->lastAppliedVersion_) {
      self->lastAppliedVersion_ = buffer.version;
      next.streamingMessage = buffer.streamingText;
      next.runtimeStatus = buffer.status;
      next.stateBuffer = std::move(buffer);
    }
    self->publish(std::move(next));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure) || self->disposed() || self->selection_ != selection) co_return;
  if (isNotFoundError(failure)) {
    logWarning(kPeerStateNotFoundLog + sessionId);
  } else {
    logError(kPeerStateFetchFailedLog + failureText(failure));
  }
  PeerSessionsState next = self->state();
  next.isLoading = false;
  self->publish(std::move(next));
}

}  // namespace tessarel
