/*
 * Keeps one server-sent event stream open and turns its bytes into typed events. A connect runs
 * through joinOrConnect and openStream to establishConnection; from then on handleChunk and
 * handleLine fill pending_, and workOffEvents decodes and publishes from it on later turns. Losses
 * meet in handleDisconnect, which closes the connection and then stops, retries at once or plans a
 * wait; retries go through reconnectAttempt to the same establishConnection. generation_ tells an
 * attempt whose connection arrives late that it has been overtaken. durableCursor_ and
 * lastEventId_ survive a lost connection and supply the next request's Last-Event-ID.
 */
#include "shared/src/services/chat/go_agent_sse_service.h"

#include <algorithm>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/transport_error.h"
#include "platform/json/format_error.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Tests the exception's type, so establishConnection has to turn each credential refusal into
// SseAuthenticationException. The pointer must not be null: rethrowing a null one is undefined.
bool isAuthFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const SseAuthenticationException&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

// The path segment after the first "sessions" segment of the URL, if any.
std::optional<std::string> sessionSegment(std::string_view url) {
  const auto scheme = url.find("://");
  std::string_view path = url.substr(scheme == std::string_view::npos ? 0 : scheme + 3);
  const auto slash = path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  path = path.substr(slash);
  path = path.substr(0, path.find_first_of("?#"));
  bool afterSessions = false;
  while (!path.empty()) {
    path.remove_prefix(1);
    const auto end = path.find('/');
    const std::string_view segment = path.substr(0, end);
    if (afterSessions) return std::string(segment);
    afterSessions = segment == "sessions";
    if (end == std::string_view::npos) break;
    path = path.substr(end);
  }
  return std::nullopt;
}

// Without the spread the waits run 2, 4, 8, 16 and then 30 s.
const platform::RetryPolicy kReconnectPolicy{.firstDelay = GoAgentSseService::kFirstReconnectDelay,
                                             .factor = 2.0,
                                             .maxDelay = GoAgentSseService::kMaxReconnectDelay,
                                             .spread = 0.25};

// A "v2:" cursor's number; -1 when it does not parse.
std::int64_t durableNumber(std::string_view cursor) { return durableCursorRevision(cursor).value_or(-1); }

}  // namespace

std::string toString(SseConnectionStatus status) {
  // Indexed by the enumerator's value, so the names must keep the order of SseConnectionStatus.
  constexpr std::string_view kNames[] = {"disconnected", "connecting", "connected", "reconnecting"};
  return memberText("SseConnectionStatus", kNames[static_cast<std::size_t>(status)]);
}

GoAgentEvent decodeSseEvent(const SseEvent& event, std::string_view sessionId) {
  Json data = parseJson(event.data);
  // A snapshot of [a, b] becomes {"sessions": [a, b]}; a list under another event type fails the
  // object check below.
  if (event.type == "snapshot" && data.is_array()) data = Json{{"sessions", std::move(data)}};
  if (!data.is_object()) throw FormatError("SSE event payload must be a JSON object, got " + jsonTypeName(data));
  if (!findValue(data, "session_id")) data["session_id"] = sessionId;
  return GoAgentEvent::fromSseData(event.type, data, event.sequence);
}

std::shared_ptr<GoAgentSseService> GoAgentSseService::create(std::shared_ptr<HttpClientWrapper> client) {
  // The constructor is private, which rules out make_shared. Shared ownership is required, since
  // connect() and the callbacks use shared_from_this and weak_from_this.
  return std::shared_ptr<GoAgentSseService>(new GoAgentSseService(std::move(client)));
}

GoAgentSseService::GoAgentSseService(std::shared_ptr<HttpClientWrapper> client)
    : client_(std::move(client)), reconnect_(kReconnectPolicy) {}

// Each coroutine here holds a Self, so no attempt is still under way at this point. Nothing is
// emitted.
GoAgentSseService::~GoAgentSseService() {
  reconnect_.cancel();
  closeConnection();
}

std::chrono::milliseconds GoAgentSseService::reconnectDelay(int attempt, std::int64_t wallMillis) {
  // retryWait counts tries from 1, `attempt` from 0; a negative attempt is taken as 0.
  return platform::retryWait(kReconnectPolicy, std::max(attempt, 0) + 1, wallMillis);
}

platform::Future<void> GoAgentSseService::connect(std::string url) {
  return joinOrConnect(shared_from_this(), std::move(url), std::nullopt);
}

platform::Future<void> GoAgentSseService::connectWithCursor(std::string cursor, std::string url) {
  return joinOrConnect(shared_from_this(), std::move(url), std::move(cursor));
}

platform::Future<void> GoAgentSseService::joinOrConnect(Self self, std::string url, std::optional<std::string> cursor) {
  if (self->connectAttempt_.valid() && !self->connectAttempt_.isReady()) {
    // Compared before the wait, because attemptUrl_ can change while this call is suspended.
    const bool sameUrl = self->attemptUrl_ == url;
    platform::Future<void> running = self->connectAttempt_;
    const std::exception_ptr failure = co_await platform::failureOf(running, platform::Cancellation::returned);
    if (failure && sameUrl) std::rethrow_exception(failure);
    // A joined reconnect attempt swallows its own failure, so finishing without an error does not
    // prove the stream is up. When it is down, or the URL differs, this call goes on to open the
    // stream itself.
    if (!failure && sameUrl && self->streamOpen_) co_return;
  }
  platform::Future<void> opening = openStream(self, url, std::move(cursor));
  // Stored before the wait, so that another connect() arriving meanwhile finds this attempt and
  // joins it.
  self->connectAttempt_ = opening;
  self->attemptUrl_ = url;
  co_await opening;
}

platform::Future<void> GoAgentSseService::openStream(Self self, std::string url, std::optional<std::string> cursor) {
  // A retry still planned for the previous stream must not fire into this one.
  self->reconnect_.cancel();
  self->closeConnection();
  const std::uint64_t generation = ++self->generation_;
  // Turned on again here, since disconnect() or a close event may have switched it off.
  self->shouldReconnect_ = true;
  self->url_ = url;
  if (std::optional<std::string> session = sessionSegment(url)) {
    // Resume positions belong to one session, so another session starts without them. Reopening
    // the same session keeps them, as does a URL that names none.
    if (session != self->sessionId_) {
      self->lastEventId_ = 0;
      self->durableCursor_.reset();
    }
    self->sessionId_ = std::move(session);
  }
  // Applied after the reset above, which would otherwise wipe the caller's cursor. Blank text
  // leaves the held cursor in place.
  if (cursor) {
    const std::string_view trimmed = trimText(*cursor);
    if (!trimmed.empty()) self->durableCursor_ = std::string(trimmed);
  }
  self->emit(SseConnectionStatus::connecting);
  logInfo("Connecting to SSE stream", {{"sessionId", self->logSessionId()}, {"url", url}});

  platform::Future<std::exception_ptr> establishing = establishOutcome(self, generation);
  const std::exception_ptr failure = co_await establishing;
  if (!failure) co_return;
  // A cancelled attempt was overtaken by a newer open or a disconnect(), and the state is now
  // theirs. Going through handleDisconnect would close the newer connection.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  logError("SSE connection failed", {{"error", failureText(failure)}});
  // Runs before the rethrow, so the retry is arranged by the time the caller sees the error.
  self->handleDisconnect(isAuthFailure(failure));
  std::rethrow_exception(failure);
}

platform::Future<void> GoAgentSseService::establishConnection(Self self, std::uint64_t generation) {
  platform::HttpRequest request;
  request.url = self->url_.value_or("");
  request.headers = {{"Accept", "text/event-stream"}, {"Cache-Control", "no-cache"}};
  // With durableCursor_ "v2:17" and lastEventId_ 42 the header carries "v2:17"; without a cursor
  // it carries "42"; with neither it is left out and the stream starts without a resume position.
  if (self->durableCursor_ && !self->durableCursor_->empty()) {
    request.headers.emplace_back("Last-Event-ID", *self->durableCursor_);
  } else if (self->lastEventId_ > 0) {
    request.headers.emplace_back("Last-Event-ID", std::to_string(self->lastEventId_));
  }

  std::shared_ptr<HttpStreamingConnection> connection;
  try {
    platform::Future<std::shared_ptr<HttpStreamingConnection>> opening =
        self->client_->openStreamingConnection(std::move(request));
    connection = co_await opening;
  } catch (const AuthenticationError&) {
    throw SseAuthenticationException("SSE auth failed");
  } catch (const platform::TimeoutError&) {
    throw platform::TimeoutError("SSE connection timeout after 30 seconds");
  }
  // The generation may have moved during the wait. This connection is not yet in connection_, so
  // closeConnection could not reach it and it has to be closed here.
  if (self->generation_ != generation) {
    connection->close();
    throw platform::CancelledError();
  }
  const int status = connection->statusCode();
  if (!platform::isSuccessStatus(status)) {
    connection->close();
    if (status == 401 || status == 403) {
      throw SseAuthenticationException("SSE auth failed with status " + std::to_string(status));
    }
    throw std::runtime_error("SSE connection failed with status " + std::to_string(status));
  }
  // Set before subscribe, because handleLine counts a line as a sign of life only while the stream
  // is open.
  self->streamOpen_ = true;
  self->reconnect_.opened();
  // An accepted stream earns the next credential refusal its immediate retry again.
  self->lastDisconnectWasAuthError_ = false;
  self->emit(SseConnectionStatus::connected);
  logInfo("SSE connected", {{"sessionId", self->logSessionId()}});
  self->subscribe(std::move(connection));
  self->watchHeartbeat();
}

// Hands the exception over as a value, so that openStream and reconnectAttempt can tell success,
// cancellation and failure apart with plain tests.
platform::Future<std::exception_ptr> GoAgentSseService::establishOutcome(Self self, std::uint64_t generation) {
  try {
    platform::Future<void> establishing = establishConnection(self, generation);
    co_await establishing;
  } catch (...) {
    co_return std::current_exception();
  }
  co_return nullptr;
}

// Records the retry as the attempt under way, so a connect() for the same URL joins it. It runs in
// the current generation, and a later open or disconnect() overtakes it.
void GoAgentSseService::trackReconnect(const char* failureText) {
  connectAttempt_ = reconnectAttempt(shared_from_this(), generation_, failureText);
  attemptUrl_ = url_;
}

platform::Future<void> GoAgentSseService::reconnectAttempt(Self self, std::uint64_t generation, std::string prefix) {
  platform::Future<std::exception_ptr> establishing = establishOutcome(self, generation);
  const std::exception_ptr failure = co_await establishing;
  // A retry has no caller to report to: failures are logged and lead to the next retry, while a
  // cancelled one leaves the state to whoever overtook it.
  if (!failure || platform::isCancellation(failure)) co_return;
  logWarning(prefix + failureText(failure));
  self->handleDisconnect(isAuthFailure(failure));
}

void GoAgentSseService::subscribe(std::shared_ptr<HttpStreamingConnection> connection) {
  connection_ = std::move(connection);
  // A half-read line or event of the previous connection must not run into the first bytes of this
  // one.
  reader_.clear();
  builder_.clear();
  // The callbacks hold the service weakly; a strong reference in lines_, which the service owns,
  // would keep it alive forever.
  const Weak weak = weak_from_this();
  lines_ = connection_->body().listen(
      [weak](const std::string& chunk) {
        if (const Self self = weak.lock()) self->handleChunk(chunk);
      },
      [weak](std::exception_ptr error) {
        const Self self = weak.lock();
        if (!self) return;
        logWarning("SSE stream error; reconnecting",
                   {{"error", failureText(error)}, {"sessionId", self->logSessionId()}});
        self->handleEnd();
      },
      [weak] {
        const Self self = weak.lock();
        if (!self) return;
        logInfo("SSE stream closed",
                {{"sessionId", self->logSessionId()}, {"shouldReconnect", self->shouldReconnect_ ? "true" : "false"}});
        self->handleEnd();
      });
}

void GoAgentSseService::handleEnd() {
  // handleDisconnect clears pending_, so an end that comes while events wait is put off.
  // Publishing them first also moves the resume position past them before the stream is reopened.
  if (pending_.empty()) {
    handleDisconnect();
  } else {
    endAfterPending_ = true;
  }
}

void GoAgentSseService::handleChunk(const std::string& chunk) {
  reader_.append(chunk);
  // Kept for comparison only and never dereferenced, as the connection may be gone after a line.
  const HttpStreamingConnection* reading = connection_.get();
  try {
    while (const std::optional<std::string_view> line = reader_.nextLine()) {
      handleLine(*line);
      // The line may have dropped the connection, and the reader with it.
      if (connection_.get() != reading) return;
    }
    builder_.checkUnfinishedLine(reader_.unfinishedLine(), reader_.unfinishedUnits());
  } catch (const FormatError& error) {
    logWarning("SSE stream error; reconnecting", {{"error", error.what()}, {"sessionId", logSessionId()}});
    // Unlike the end of the body, broken input drops the stream at once, together with the events
    // still waiting.
    handleDisconnect();
  } catch (const SseProtocolViolation& violation) {
    handleProtocolViolation(violation.what(), builder_.pendingType(), builder_.pendingDataUnits());
  }
}

void GoAgentSseService::handleLine(std::string_view line) {
  // Any line counts, even one that completes no event, so a stream with little to report is not
  // taken for silent.
  if (streamOpen_) heartbeat_.noteLife();
  std::optional<SseEvent> event;
  try {
    event = builder_.addLine(line);
  } catch (const SseProtocolViolation& violation) {
    handleProtocolViolation(violation.what(), builder_.pendingType(), builder_.pendingDataUnits());
    return;
  }
  if (!event) return;
  pending_.push_back(std::move(*event));
  workOff_.request();
}

void GoAgentSseService::workOffEvents() {
  // With 70 events waiting, three turns handle 32, 32 and 6. The queue is tested on each pass
  // because processEvent can empty it.
  for (std::size_t handled = 0; handled < kEventsPerTurn && !pending_.empty(); ++handled) {
    // Moved out before handling: dropping the stream clears pending_, and a reference into it
    // would dangle.
    const SseEvent event = std::move(pending_.front());
    pending_.pop_front();
    // A malformed event drops the stream, and the events after it with it.
    processEvent(event);
  }
  if (!pending_.empty()) {
    // The end noted by handleEnd is acted on only in the turn that empties the queue. If an event
    // dropped the stream, closeConnection has already cleared the flag, so the loss is not handled
    // twice.
    workOff_.request();
  } else if (std::exchange(endAfterPending_, false)) {
    handleEnd();
  }
}

void GoAgentSseService::processEvent(const SseEvent& event) {
  std::optional<GoAgentEvent> decoded;
  try {
    decoded = decodeSseEvent(event, sessionId_.value_or(""));
  } catch (...) {
    const std::string error = failureText(std::current_exception());
    const std::size_t dataLength = utf16Length(event.data);
    // The data is the user's conversation: its length says enough, and its text must not reach the telemetry relay.
    logError("Failed to parse SSE event", {{"eventType", event.type}, {"dataLength", dataLength}, {"error", error}});
    handleProtocolViolation("malformed event payload: " + error, event.type, dataLength);
    return;
  }
  // Reached only by an event that decoded; a stream that keeps sending malformed ones does not
  // shorten its waits here.
  reconnect_.reset();
  // An event with id "42" and sequence 42 sets both positions. Heartbeats and "v2:" ids move
  // neither; a "v2:" position advances through acknowledgeDurableCursor, when the owner calls it.
  if (event.sequence > 0 && decoded->type != GoAgentEventType::heartbeat && event.id && !event.id->starts_with("v2:")) {
    lastEventId_ = event.sequence;
    durableCursor_ = *event.id;
  }
  // Type and error text are copied first, because the event is moved into the stream below.
  const GoAgentEventType type = decoded->type;
  const std::string errorText = decoded->error.value_or("unknown");
  events_.add(std::move(*decoded));
  // The connection stays open for now; when the body ends, handleDisconnect reports disconnected
  // and plans no retry.
  if (type == GoAgentEventType::close) shouldReconnect_ = false;
  if (type == GoAgentEventType::error) {
    logError("SSE error event received", {{"error", errorText}, {"sessionId", logSessionId()}});
  }
}

void GoAgentSseService::handleProtocolViolation(const std::string& reason, const std::string& eventType,
                                                std::size_t dataLength) {
  // Logged before the builder is cleared, as `eventType` may refer to text it holds.
  logWarning("SSE protocol violation; reconnecting",
             {{"reason", reason}, {"eventType", eventType}, {"dataLength", dataLength}, {"sessionId", logSessionId()}});
  builder_.clear();
  handleDisconnect();
}

void GoAgentSseService::handleDisconnect(bool authFailure) {
  streamOpen_ = false;
  closeConnection();
  if (!shouldReconnect_) {
    reconnect_.cancel();
    emit(SseConnectionStatus::disconnected);
    return;
  }
  emit(SseConnectionStatus::reconnecting);
  // A first 401 is retried at once, a second in a row waits its turn like any other loss. Another
  // kind of failure in between clears the flag, so the next refusal is again retried at once.
  if (authFailure && !lastDisconnectWasAuthError_) {
    lastDisconnectWasAuthError_ = true;
    logInfo("SSE auth error, refreshing token and retrying immediately", {{"sessionId", logSessionId()}});
    trackReconnect("SSE: Immediate reconnect failed: ");
    return;
  }
  lastDisconnectWasAuthError_ = authFailure;
  scheduleReconnect();
}

void GoAgentSseService::scheduleReconnect() {
  const Weak weak = weak_from_this();
  reconnect_.schedule([weak] {
    const Self self = weak.lock();
    // Checked again when the wait is over, since a stop may have come in the meantime.
    if (self && self->shouldReconnect_ && self->url_) self->trackReconnect("SSE: Reconnect failed: ");
  });
}

void GoAgentSseService::watchHeartbeat() {
  const Weak weak = weak_from_this();
  heartbeat_.start([weak] {
    const Self self = weak.lock();
    // A stream already lost has its own retry arranged and must not be dropped a second time.
    if (!self || !self->streamOpen_) return;
    logWarning("SSE heartbeat timeout", {{"sessionId", self->logSessionId()}});
    self->handleDisconnect();
  });
}

std::optional<std::int64_t> durableCursorRevision(std::string_view cursor) {
  const std::string_view trimmed = trimText(cursor);
  if (!trimmed.starts_with("v2:")) return std::nullopt;
  return parseDecimalInt(trimmed.substr(3));
}

void GoAgentSseService::acknowledgeDurableCursor(std::string_view cursor) {
  const std::string_view trimmed = trimText(cursor);
  const auto number = durableCursorRevision(trimmed);
  // durableCursorRevision sets no lower bound of its own, so negative numbers are turned away
  // here.
  if (!number || *number < 0) return;
  // Holding "v2:17", "v2:16" is ignored and "v2:18" taken. A held "v2:x", which connectWithCursor
  // lets in, counts as -1 and gives way to any valid number.
  if (durableCursor_ && durableCursor_->starts_with("v2:") && durableNumber(*durableCursor_) > *number) return;
  durableCursor_ = std::string(trimmed);
}

void GoAgentSseService::disconnect() {
  logInfo("Disconnecting SSE", {{"sessionId", logSessionId()}});
  shouldReconnect_ = false;
  // An attempt still waiting for its connection finds the number changed, closes what it receives
  // and ends as cancelled.
  ++generation_;
  reconnect_.cancel();
  closeConnection();
  streamOpen_ = false;
  // Forgotten so that the next connect() opens at once instead of waiting for the abandoned
  // attempt.
  connectAttempt_ = {};
  attemptUrl_.reset();
  emit(SseConnectionStatus::disconnected);
}

void GoAgentSseService::dispose() {
  // Comes first, so that the final disconnected status is emitted before the streams close.
  disconnect();
  events_.close();
  status_.close();
}

void GoAgentSseService::closeConnection() {
  // Cancelled before the close, so that closing is not taken for the stream's end and answered
  // with a reconnect.
  lines_.cancel();
  if (connection_) {
    connection_->close();
    connection_.reset();
  }
  heartbeat_.stop();
  builder_.clear();
  reader_.clear();
  // Events dropped here were never processed and so never moved lastEventId_; resuming from it
  // still covers them.
  pending_.clear();
  endAfterPending_ = false;
}

void GoAgentSseService::emit(SseConnectionStatus status) { status_.add(status); }

std::string GoAgentSseService::logSessionId() const { return sessionId_.value_or("unknown"); }

}  // namespace tessarel
