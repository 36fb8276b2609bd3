/*
 * Holds two server-sent event streams open and turns their change events into spaced refreshes of
 * the notification controller. connect() starts establish, which opens both streams in turn and
 * hands them to keep; chunks then pass through handleChunk and handleLine to onChange_. Errors,
 * closed streams, broken framing and heartbeat silence meet in handleDisconnect, which closes both
 * streams and schedules another establish while wanted_ holds. disconnect() raises generation_, by
 * which a suspended establish learns that it is outdated. The controller at the end owns the
 * service and limits how often events cause a read.
 */
#include "shared/src/system_notifications/system_notification_stream_service.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "platform/json/format_error.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/chat/sse_event_reader.h"
#include "shared/src/system_notifications/system_notification_controller.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Jittered, so that clients dropped together by a backend restart do not all come back in the same instant.
const platform::RetryPolicy kReconnectPolicy{.firstDelay = 2s, .factor = 2.0, .maxDelay = 30s, .jitter = true};

// Strips spaces and tabs from both ends. The result is a view into the same text and must be
// copied before the reader's buffer changes.
std::string_view trimmedField(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// One stream's reading: its lines and the event being built. `open` goes false when the connections close, so a
// chunk handler that closed them stops reading.
struct SystemNotificationStreamService::Line {
  // Keeps the unfinished tail of a chunk, so a line split over two chunks is read as one.
  SseLineReader reader;
  std::string event;
  // The data lines of the event so far, joined by newlines; the blank line that ends the event
  // empties it.
  std::string data;
  bool open = true;
};

SystemNotificationStreamService::SystemNotificationStreamService(
    platform::Ref ref, std::function<void()> onChange,
    std::function<void(SystemNotificationStreamConnectionStatus)> onStatus)
    : ref_(std::move(ref)),
      onChange_(std::move(onChange)),
      onStatus_(std::move(onStatus)),
      reconnect_(kReconnectPolicy) {}

SystemNotificationStreamService::~SystemNotificationStreamService() { closeConnections(); }

platform::Clock::Duration SystemNotificationStreamService::reconnectDelay(int attempt) {
  // The policy counts from 1 and this function from 0, with negatives taken as 0: attempt 0 gives
  // 2 s, 3 gives 16 s, and 4 would give 32 s but is held to 30 s.
  return platform::retryDelay(kReconnectPolicy, std::max(attempt, 0) + 1);
}

void SystemNotificationStreamService::connect() {
  if (disposed_ || connecting_ || connected_) return;
  wanted_ = true;
  // A call during a reconnect wait drops the timer and tries at once; otherwise the timer would
  // later start a second establish beside this one.
  reconnect_.cancel();
  attempt_ = establish(shared_from_this(), generation_);
}

void SystemNotificationStreamService::disconnect() {
  wanted_ = false;
  // An establish suspended in an await compares its own number with this one and gives up, even if
  // connect() has set wanted_ again meanwhile.
  ++generation_;
  reconnect_.cancel();
  heartbeat_.stop();
  closeConnections();
  connected_ = false;
  // Cleared here because an outdated attempt may return without touching it, and a flag left set
  // would make the next connect() do nothing.
  connecting_ = false;
  emit(SystemNotificationStreamConnectionStatus::disconnected);
}

void SystemNotificationStreamService::dispose() {
  // Set before disconnect(), so that emit stays silent and no final disconnected status is
  // reported.
  disposed_ = true;
  disconnect();
}

bool SystemNotificationStreamService::stale(std::uint64_t generation) const {
  return disposed_ || !wanted_ || generation != generation_;
}

// Static with a shared pointer by value: the coroutine keeps the service alive across its awaits.
// The inner coroutine gives true when both streams were kept and false when it was overtaken, and
// throws on failure.
platform::Future<void> SystemNotificationStreamService::establish(Self self, std::uint64_t generation) {
  if (self->stale(generation)) co_return;
  self->connecting_ = true;
  self->emit(self->reconnect_.failures() > 0 ? SystemNotificationStreamConnectionStatus::reconnecting
                                             : SystemNotificationStreamConnectionStatus::connecting);
  self->closeConnections();
  self->heartbeat_.stop();
  // Whether the connections were kept: a newer establish that took over meanwhile keeps its own state.
  platform::Future<bool> attempt = [](Self self, std::uint64_t generation) -> platform::Future<bool> {
    auto clientLoad = self->ref_.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // Repeated after each await in here, as disconnect() or dispose() may have run while the
    // coroutine was suspended.
    if (self->stale(generation)) co_return false;
    for (const char* path : {"/go-api/notifications/stream", "/go-api/notifications/me/stream"}) {
      platform::HttpRequest request;
      request.url = goApiUrl(path);
      request.headers = {{"Accept", "text/event-stream"}, {"Cache-Control", "no-cache"}};
      platform::Future<std::shared_ptr<HttpStreamingConnection>> opening =
          client->openStreamingConnection(std::move(request));
      std::shared_ptr<HttpStreamingConnection> connection = co_await opening;
      // This connection is not yet in connections_, so closeConnections could not reach it; it has
      // to be closed on the spot.
      if (self->stale(generation)) {
        connection->close();
        co_return false;
      }
      if (!platform::isSuccessStatus(connection->statusCode())) {
        connection->close();
        // Leaves through failureOf below as a logged failure. If the second stream is the one
        // refused, handleDisconnect also closes the first, which was already kept.
        throw std::runtime_error("System notification stream failed with status " +
                                 std::to_string(connection->statusCode()));
      }
      self->keep(std::move(connection));
    }
    co_return true;
  }(self, generation);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure && !attempt.get()) co_return;
  self->connecting_ = false;
  if (self->stale(generation)) co_return;
  if (failure) {
    logWarning("System notification stream connection failed: " + errorText(failure));
    self->handleDisconnect();
    co_return;
  }
  // Reached once both streams have answered with a success status, so connected is not reported
  // after the first alone.
  self->connected_ = true;
  self->reconnect_.opened();
  self->emit(SystemNotificationStreamConnectionStatus::connected);
  logInfo("System notification stream connected");
  self->watchHeartbeat();
}

// The handlers hold the service weakly, because the service owns their subscriptions and a strong
// pointer would form a cycle. They share the Line, whose open flag makes events that arrive after
// closing fall away.
void SystemNotificationStreamService::keep(std::shared_ptr<HttpStreamingConnection> connection) {
  auto line = std::make_shared<Line>();
  const std::weak_ptr<SystemNotificationStreamService> weak = weak_from_this();
  subscriptions_.push_back(connection->body().listen(
      [weak, line](const std::string& chunk) {
        if (const Self self = weak.lock(); self && line->open) self->handleChunk(line, chunk);
      },
      [weak, line](std::exception_ptr error) {
        const Self self = weak.lock();
        if (!self || !line->open) return;
        logWarning("System notification stream error: " + errorText(error));
        self->handleDisconnect();
      },
      [weak, line] {
        const Self self = weak.lock();
        if (!self || !line->open) return;
        logInfo("System notification stream closed");
        self->handleDisconnect();
      }));
  connections_.push_back(std::move(connection));
  lines_.push_back(std::move(line));
}

void SystemNotificationStreamService::handleChunk(const std::shared_ptr<Line>& line, const std::string& chunk) {
  line->reader.append(chunk);
  try {
    while (const std::optional<std::string_view> text = line->reader.nextLine()) {
      handleLine(*line, *text);
      // Handling a line can call onChange_, and that may disconnect; lines still buffered from a
      // closed stream are then left unread.
      if (!line->open) return;
    }
    // Bounds a line whose end has not arrived yet, which would otherwise grow with each chunk.
    // Finished lines are measured in handleLine.
    if (line->reader.heldBytes() > kMaxLineBytes) {
      throw FormatError("line exceeds " + std::to_string(kMaxLineBytes) + " bytes");
    }
  } catch (const FormatError& error) {
    // Broken framing is handled like a lost connection: both streams close and, while wanted, the
    // reconnect wait begins.
    logWarning(std::string("System notification stream error: ") + error.what());
    handleDisconnect();
  }
}

void SystemNotificationStreamService::handleLine(Line& line, std::string_view text) {
  // Comes before any parsing, so a comment line or an unknown field also counts as life, although
  // the branches below ignore it.
  heartbeat_.noteLife();
  if (text.size() > kMaxLineBytes) throw FormatError("line exceeds " + std::to_string(kMaxLineBytes) + " bytes");
  if (text.starts_with("event:")) {
    line.event = trimmedField(text.substr(6));
  } else if (text.starts_with("data:")) {
    const std::string_view data = trimmedField(text.substr(5));
    // The 1 stands for the joining newline. With 40000 bytes held, a further 30000 make 70001,
    // above 65536, and the event is refused before the copy grows.
    if (line.data.size() + data.size() + 1 > kMaxLineBytes) {
      throw FormatError("event exceeds " + std::to_string(kMaxLineBytes) + " bytes");
    }
    if (!line.data.empty()) line.data += '\n';
    line.data += data;
  } else if (text.empty()) {
    // A blank line ends the event. Name and data are taken and cleared before the callback, so the
    // next event starts empty whatever the callback does.
    const std::string event = std::move(line.event);
    const bool dispatched = !event.empty() || !line.data.empty();
    line.event.clear();
    line.data.clear();
    // An event of any name resets the backoff, but a blank line with nothing before it does not.
    if (dispatched) reconnect_.reset();
    // Last, because the callback may close this stream. The data text is not examined; the event's
    // name alone asks for a refresh.
    if (event == "system_notifications_changed" || event == "user_notifications_changed") onChange_();
  }
}

// The common end for failures of either stream. The flags are cleared and the connections closed
// before the status goes out, so a listener that calls connect() is not turned away by old flags.
void SystemNotificationStreamService::handleDisconnect() {
  if (disposed_) return;
  connected_ = false;
  connecting_ = false;
  heartbeat_.stop();
  closeConnections();
  if (wanted_) {
    emit(SystemNotificationStreamConnectionStatus::reconnecting);
    scheduleReconnect();
  } else {
    emit(SystemNotificationStreamConnectionStatus::disconnected);
  }
}

void SystemNotificationStreamService::scheduleReconnect() {
  const std::weak_ptr<SystemNotificationStreamService> weak = weak_from_this();
  reconnect_.schedule([weak] {
    const Self self = weak.lock();
    // The wishes are checked again when the wait ends, and generation_ is read then too, so the
    // new attempt carries the current number.
    if (self && self->wanted_ && !self->disposed_) self->attempt_ = establish(self, self->generation_);
  });
}

// One watch over both streams: a line on either keeps both open.
void SystemNotificationStreamService::watchHeartbeat() {
  const std::weak_ptr<SystemNotificationStreamService> weak = weak_from_this();
  heartbeat_.start([weak] {
    const Self self = weak.lock();
    if (!self) return;
    logWarning("System notification stream heartbeat timeout");
    self->handleDisconnect();
  });
}

void SystemNotificationStreamService::closeConnections() {
  // The flags go first, so that a handler run during the cancelling or closing below finds its
  // line shut and does not enter handleDisconnect again. With empty lists the whole function does
  // nothing, which makes repeated calls harmless.
  for (const std::shared_ptr<Line>& line : lines_) line->open = false;
  for (platform::Subscription& subscription : subscriptions_) subscription.cancel();
  for (const std::shared_ptr<HttpStreamingConnection>& connection : connections_) connection->close();
  lines_.clear();
  subscriptions_.clear();
  connections_.clear();
}

void SystemNotificationStreamService::emit(SystemNotificationStreamConnectionStatus status) {
  if (!disposed_ && onStatus_) onStatus_(status);
}

SystemNotificationStreamController::~SystemNotificationStreamController() {
  // The service's callbacks hold a bare pointer to this controller, and an establish under way can
  // keep the service alive longer. Disposing it first stops its reports.
  if (service_) service_->dispose();
}

SystemNotificationStreamConnectionStatus SystemNotificationStreamController::build() {
  // A later build keeps the existing service, so its streams and wait times carry on. Nothing is
  // opened here; that takes connect().
  if (!service_) {
    platform::Ref ref = this->ref();
    service_ = std::make_shared<SystemNotificationStreamService>(
        ref, [this] { refreshForChange(); },
        [this](SystemNotificationStreamConnectionStatus status) { setState(status); });
  }
  return SystemNotificationStreamConnectionStatus::disconnected;
}

void SystemNotificationStreamController::refreshForChange() {
  // A refresh already due starts after this event and so covers it.
  if (refreshDue_.isActive()) return;
  platform::Clock& clock = platform::Clock::current();
  // Without an earlier refresh the full spacing counts as elapsed, so the first event is served at
  // once.
  const platform::Clock::Duration since =
      lastRefresh_ ? std::chrono::duration_cast<platform::Clock::Duration>(clock.now() - *lastRefresh_)
                   : kRefreshSpacing;
  if (since >= kRefreshSpacing) {
    startRefresh();
    return;
  }
  // After a refresh at 0 ms, an event at 300 ms sets the timer to 700 ms; events at 500 and 900 ms
  // return early, and one refresh at 1000 ms covers the three.
  refreshDue_ = clock.timer(kRefreshSpacing - since, [this] { startRefresh(); });
}

// The controller's refresh runs one read at a time and queues at most one more.
void SystemNotificationStreamController::startRefresh() {
  // Stamped at the start of the refresh, so the spacing runs from start to start however long the
  // read takes.
  lastRefresh_ = platform::Clock::current().now();
  platform::spawn(scope_, ref().container().notifier(systemNotificationControllerProvider).refresh());
}

// Relies on build() having run, since that is where service_ is created; the same holds for
// disconnect().
void SystemNotificationStreamController::connect() { service_->connect(); }

void SystemNotificationStreamController::disconnect() { service_->disconnect(); }

const platform::NotifierProvider<SystemNotificationStreamController> systemNotificationStreamControllerProvider =
    platform::NotifierProvider<SystemNotificationStreamController>("systemNotificationStreamControllerProvider");

}  // namespace tessarel
