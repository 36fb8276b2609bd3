#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "platform/async/retry.h"
#include "platform/async/silence_watch.h"
#include "platform/async/stream.h"
#include "shared/src/services/chat/go_agent_event.h"
#include "shared/src/services/chat/sse_event_reader.h"

namespace tessarel {

class HttpClientWrapper;
class HttpStreamingConnection;

enum class SseConnectionStatus : std::uint8_t { disconnected, connecting, connected, reconnecting };

// "SseConnectionStatus.connected".
[[nodiscard]] std::string toString(SseConnectionStatus status);

// The server refused the stream's credentials.
class SseAuthenticationException : public std::runtime_error {
 public:
  explicit SseAuthenticationException(const std::string& message) : std::runtime_error(message) {}
};

// A send found the agent's stream down after one reconnect.
class AgentTransportUnavailableException : public std::runtime_error {
 public:
  AgentTransportUnavailableException()
      : std::runtime_error("Could not reach the assistant. Check your connection and try again.") {}
};

// The event revision of a durable chat cursor ("v2:" and a decimal revision): the number after "v2:" once the text
// is trimmed; none for any other text ("v3:17", "17", "v2:x").
[[nodiscard]] std::optional<std::int64_t> durableCursorRevision(std::string_view cursor);

// Steps 1 to 3 of handling one complete event: its data decoded as a JSON object (a list is accepted for
// "snapshot" and wrapped under "sessions"), "session_id" filled in from `sessionId` when absent, then the event
// decoder. Throws FormatError, JsonTypeError or the decoder's error.
[[nodiscard]] GoAgentEvent decodeSseEvent(const SseEvent& event, std::string_view sessionId);

// Holds one server-sent event stream of the agent service open: an authenticated GET through the HTTP client's
// streaming connection, lines assembled into events, each decoded and published on `events`, the connection's state
// on `status`. It keeps the stream alive by itself: a stream silent for 60 s is dropped, a lost stream is reopened
// after 2 s doubling to 30 s plus up to a quarter more (through the Clock), an authentication failure gets one
// immediate retry, and every reopening resumes with "Last-Event-ID" (the durable cursor, else the last numeric
// event id). Lines are read as they come, but the events are decoded and published a few at a time at idle turns of
// the main loop, below its drawing, so that a flood of events never keeps the window from being drawn; the end of
// the body is handled once the events before it are. The waits start over once an opened stream delivers an event that
// decodes or stays open for 30 s, so a stream that opens and then breaks its protocol waits longer each time.
// disconnect() stops all of it until the next connect.
//
// Each owner creates its own instance (shared, so that callbacks can tell when it is gone). Main loop only. An
// attempt under way when disconnect() runs completes into nothing: its connection is closed at once, nothing is
// emitted and its connect() fails with CancelledError.
class GoAgentSseService : public std::enable_shared_from_this<GoAgentSseService> {
 public:
  static constexpr std::chrono::milliseconds kHeartbeatTimeout = std::chrono::seconds(60);
  static constexpr std::chrono::milliseconds kFirstReconnectDelay = std::chrono::seconds(2);
  static constexpr std::chrono::milliseconds kMaxReconnectDelay = std::chrono::seconds(30);
  // The most events decoded and published in one turn of the main loop.
  static constexpr std::size_t kEventsPerTurn = 32;

  [[nodiscard]] static std::shared_ptr<GoAgentSseService> create(std::shared_ptr<HttpClientWrapper> client);
  ~GoAgentSseService();
  GoAgentSseService(const GoAgentSseService&) = delete;
  GoAgentSseService& operator=(const GoAgentSseService&) = delete;

  // Broadcasts, changes only: events arriving while nobody listens are lost.
  [[nodiscard]] platform::Stream<GoAgentEvent> events() const { return events_.stream(); }
  [[nodiscard]] platform::Stream<SseConnectionStatus> status() const { return status_.stream(); }

  // Opens the stream; completes once the server answered a 2xx and the lines are read. It joins an attempt under
  // way for the same URL. A failure is the attempt's error (SseAuthenticationException, TimeoutError "SSE
  // connection timeout after 30 seconds", "SSE connection failed with status N", the HTTP client's error), and the
  // retry is already arranged by then.
  [[nodiscard]] platform::Future<void> connect(std::string url);
  // As connect, resuming from `cursor` (when not blank) for the session the URL names.
  [[nodiscard]] platform::Future<void> connectWithCursor(std::string cursor, std::string url);
  // Moves the durable cursor forward: only "v2:" and a number of 0 or more, never backwards.
  void acknowledgeDurableCursor(std::string_view cursor);
  // Stops the stream, its timers and reconnects; the cursors stay. Emits disconnected.
  void disconnect();
  // disconnect(), then closes the two streams.
  void dispose();

  // The resume position and state, for the owners' decisions.
  [[nodiscard]] const std::optional<std::string>& durableCursor() const { return durableCursor_; }
  [[nodiscard]] std::int64_t lastEventId() const { return lastEventId_; }
  [[nodiscard]] bool isStreamOpen() const { return streamOpen_; }
  [[nodiscard]] const std::optional<std::string>& sessionId() const { return sessionId_; }

  // The wait before reconnect number `attempt` (from 0): 2 s doubling to 30 s, plus a quarter of that times the
  // wall clock's millisecond of the second over 1000.
  [[nodiscard]] static std::chrono::milliseconds reconnectDelay(int attempt, std::int64_t wallMillis);

 private:
  explicit GoAgentSseService(std::shared_ptr<HttpClientWrapper> client);

  using Self = std::shared_ptr<GoAgentSseService>;
  using Weak = std::weak_ptr<GoAgentSseService>;

  [[nodiscard]] static platform::Future<void> joinOrConnect(Self self, std::string url,
                                                            std::optional<std::string> cursor);
  [[nodiscard]] static platform::Future<void> openStream(Self self, std::string url, std::optional<std::string> cursor);
  [[nodiscard]] static platform::Future<void> establishConnection(Self self, std::uint64_t generation);
  // The attempt's failure, or null once the stream is open.
  [[nodiscard]] static platform::Future<std::exception_ptr> establishOutcome(Self self, std::uint64_t generation);
  // Runs establishConnection as the attempt under way; a failure drops the stream again.
  void trackReconnect(const char* failureText);
  [[nodiscard]] static platform::Future<void> reconnectAttempt(Self self, std::uint64_t generation, std::string prefix);

  void subscribe(std::shared_ptr<HttpStreamingConnection> connection);
  void handleChunk(const std::string& chunk);
  void handleLine(std::string_view line);
  // The end of the body, or its failure: a loss once the events read before it are handled.
  void handleEnd();
  void workOffEvents();
  void processEvent(const SseEvent& event);
  void handleProtocolViolation(const std::string& reason, const std::string& eventType, std::size_t dataLength);
  void handleDisconnect(bool authFailure = false);
  void scheduleReconnect();
  void watchHeartbeat();
  // Drops the subscription, closes the connection, stops the heartbeat and clears the event being built.
  void closeConnection();
  void emit(SseConnectionStatus status);
  [[nodiscard]] std::string logSessionId() const;

  std::shared_ptr<HttpClientWrapper> client_;
  platform::StreamController<GoAgentEvent> events_{platform::StreamKind::broadcast};
  platform::StreamController<SseConnectionStatus> status_{platform::StreamKind::broadcast};

  std::shared_ptr<HttpStreamingConnection> connection_;
  platform::Subscription lines_;
  SseLineReader reader_;
  SseEventBuilder builder_;
  // Events read and not yet decoded and published; the body ended after them when `endAfterPending_`.
  std::deque<SseEvent> pending_;
  bool endAfterPending_ = false;
  platform::CancellationScope work_;
  platform::CoalescedLater workOff_{work_, [this] { workOffEvents(); }};

  platform::Backoff reconnect_;
  platform::SilenceWatch heartbeat_{kHeartbeatTimeout};

  std::optional<std::string> sessionId_;
  std::optional<std::string> url_;
  std::optional<std::string> durableCursor_;
  std::int64_t lastEventId_ = 0;

  bool streamOpen_ = false;
  platform::Future<void> connectAttempt_;
  std::optional<std::string> attemptUrl_;
  // Every open and every disconnect starts a new generation; an attempt of an older one comes to nothing.
  std::uint64_t generation_ = 0;
  bool shouldReconnect_ = true;
  bool lastDisconnectWasAuthError_ = false;
};

}  // namespace tessarel
