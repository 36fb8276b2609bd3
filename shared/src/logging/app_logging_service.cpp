/*
 * Buffers telemetry records and sends them in batches. The track methods stamp the fields and pass
 * them to enqueue, which builds the record and buffers it; startFlush then lets a single
 * drainBuffer run at a time, which cuts batches and sends each with retries. A drain takes the
 * whole buffer out first, so new records collect separately meanwhile, and what could not be sent
 * goes back in front of them. Records are accepted only after initialize, and they leave the
 * buffer for sending only while a sender is attached.
 */
#include "shared/src/logging/app_logging_service.h"

#include <glib.h>
#include <sys/random.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "platform/async/owned_work.h"
#include "platform/async/retry.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Three attempts, 200 ms and then 1 s apart.
constexpr int kSendAttempts = 3;

std::string makeSessionId() {
  std::array<unsigned char, 8> bytes{};
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    // The id only tells sessions apart; a weaker source beats failing the start-up.
    for (auto& byte : bytes) byte = static_cast<unsigned char>(g_random_int_range(0, 256));
  }
  std::string id;
  for (const unsigned char byte : bytes) {
    // Two digits and the terminating zero. The padding keeps the length fixed: byte 10 becomes
    // "0a", so 8 bytes always give 16 characters.
    std::array<char, 3> hex{};
    std::snprintf(hex.data(), hex.size(), "%02x", byte);
    id += hex.data();
  }
  return id;
}

std::string nowText() {
  const std::int64_t millis = platform::Clock::current().wallMillis();
  return DateTime::fromMicrosecondsSinceEpoch(millis * 1000, true).toIso8601Utc();
}

// These are the words used in the records, not those of toString(Severity): warning becomes "warn"
// here.
std::string traceLevel(Severity severity) {
  switch (severity) {
    case Severity::verbose:
      return "debug";
    case Severity::information:
      return "info";
    case Severity::warning:
      return "warn";
    case Severity::error:
      return "error";
    case Severity::critical:
      return "critical";
  }
  return "debug";
}

// Console lines of the service itself; they never become records.
void printConsoleLine(const std::string& line) { g_printerr("%s\n", line.c_str()); }

// The end of the batch that starts at `start`: at most 100 records and 786,432 counted bytes (the brackets, each
// record's JSON text and its separator), but never empty.
std::size_t batchEnd(const std::deque<Json>& records, std::size_t start) {
  // Starts with the two brackets. Two records of 10 bytes count as 2 + 11 + 11 = 24, one more than
  // the real text, which has a single comma.
  std::size_t bytes = 2;
  std::size_t end = start;
  while (end < records.size() && end - start < AppLoggingService::kMaxBatchRecords) {
    // With the replace handler, invalid UTF-8 in a record is substituted; the default handler
    // would throw and end the drain.
    bytes += records[end].dump(-1, ' ', false, Json::error_handler_t::replace).size() + 1;
    // The first record is taken whatever its size, or the drain would never advance past an
    // oversized one. Two records of 400,000 bytes count 400,003 and then 800,004, so the second
    // starts the next batch.
    if (end > start && bytes > AppLoggingService::kMaxBatchBytes) break;
    ++end;
  }
  return end;
}

// Completes when the main loop reaches the posted callback, which gives other work on the loop a
// chance to run.
platform::Future<void> nextLoopTurn() {
  platform::Completer<void> turn;
  platform::postToMainLoop([turn] { turn.complete(); });
  return turn.future();
}

}  // namespace

std::string toString(RelayLogSendResult result) {
  switch (result) {
    case RelayLogSendResult::success:
      return "RelayLogSendResult.success";
    case RelayLogSendResult::unsupported:
      return "RelayLogSendResult.unsupported";
    case RelayLogSendResult::permanentRejection:
      return "RelayLogSendResult.permanentRejection";
    case RelayLogSendResult::retryableFailure:
      return "RelayLogSendResult.retryableFailure";
  }
  return "RelayLogSendResult.retryableFailure";
}

AppLoggingService::AppLoggingService() = default;

AppLoggingService::~AppLoggingService() = default;

namespace {

// Returns a reference to the pointer itself, so that resetInstance can put a new object in its
// place.
AppLoggingService*& instanceSlot() {
  static auto* service = new AppLoggingService;  // never destroyed: log calls may come during exit
  return service;
}

}  // namespace

AppLoggingService& AppLoggingService::instance() { return *instanceSlot(); }

void AppLoggingService::resetInstance() {
  AppLoggingService*& slot = instanceSlot();
  delete slot;
  slot = new AppLoggingService;
}

platform::Future<void> AppLoggingService::initialize(std::string appVersion) {
  // A repeated call changes nothing, not even the version; setAppVersion is the way to change
  // that.
  if (initialized_) return platform::Future<void>::ready();
  appVersion_ = std::move(appVersion);
  sessionId_ = makeSessionId();
  initialized_ = true;
  // Ticks without a sender or without records end at once in startFlush.
  periodicFlush_ =
      platform::Clock::current().periodic(kFlushInterval, [this] { platform::spawn(scope_, startFlush()); });
  return platform::Future<void>::ready();
}

void AppLoggingService::setAppVersion(const std::string& version) {
  if (version.empty() || version == appVersion_) return;
  appVersion_ = version;
  const Json filled = telemetryValue(Json(version));
  for (auto& record : buffer_) {
    auto entry = record.find("app_version");
    // Only the marker is replaced; a record already stamped with a real version keeps it when the
    // version changes again.
    if (entry != record.end() && *entry == "unknown") *entry = filled;
  }
}

// Time, version and session are those of the log call, not of the later sending.
TelemetryRecordFields AppLoggingService::newFields(std::string level, std::string message, std::string kind) const {
  return TelemetryRecordFields{
      nowText(), std::move(level), std::move(message), std::move(kind), appVersion_, sessionId_, {}};
}

// The track methods are noexcept, so an exception leaving one would terminate the process; the
// catch-all gives up the record instead.
void AppLoggingService::trackTrace(std::string_view message, const LogProperties& properties,
                                   Severity severity) noexcept {
  if (!initialized_) return;
  try {
    enqueue(newFields(traceLevel(severity), std::string(message), "trace"), properties);
  } catch (...) {
  }
}

void AppLoggingService::trackException(const std::exception_ptr& error, const std::optional<std::string>& stackTrace,
                                       const LogProperties& properties, bool isFatal) noexcept {
  if (!initialized_) return;
  try {
    const ExceptionText described = describeException(error);
    TelemetryRecordFields fields = newFields(isFatal ? "critical" : "error", described.text, "exception");
    fields.ownFields = {{"exception.type", described.typeName},
                        {"exception.message", described.text},
                        {"exception.stack", stackTrace.value_or("")}};
    enqueue(std::move(fields), properties);
    // Comes after enqueue so that this record is part of the drain. If a drain is already running,
    // the record misses it and waits for the next flush.
    if (isFatal) platform::spawn(scope_, startFlush());
  } catch (...) {
  }
}

void AppLoggingService::trackDependency(std::string_view name, std::chrono::microseconds duration,
                                        const LogProperties& properties, std::optional<int> statusCode,
                                        std::string_view target) noexcept {
  if (!initialized_) return;
  try {
    TelemetryRecordFields fields = newFields("info", "HTTP " + std::string(name), "dependency");
    // The duration is cut to whole milliseconds: 1,999 microseconds are recorded as 1.
    fields.ownFields = {{"dep.name", std::string(name)},
                        {"dep.type", "HTTP"},
                        {"dep.duration_ms", static_cast<std::int64_t>(duration.count() / 1000)}};
    // Without a status code the field is left out rather than filled with a placeholder.
    if (statusCode) fields.ownFields.emplace_back("dep.status", *statusCode);
    fields.ownFields.emplace_back("dep.target", std::string(target));
    enqueue(std::move(fields), properties);
  } catch (...) {
  }
}

void AppLoggingService::trackEvent(const LogProperties& properties) noexcept {
  if (!initialized_) return;
  try {
    enqueue(newFields("info", "PerformanceMetric", "event"), properties);
  } catch (...) {
  }
}

void AppLoggingService::enqueue(TelemetryRecordFields fields, const LogProperties& properties) noexcept {
  if (!initialized_) return;
  try {
    // Built before anything is evicted, so a record that cannot be built costs no buffered one.
    Json record = buildTelemetryRecord(std::move(fields), properties);
    // A full buffer loses its oldest record to the new one.
    if (buffer_.size() >= kBufferCapacity) buffer_.pop_front();
    buffer_.push_back(std::move(record));
    // Must run before the flush below, which may empty the buffer and leave back() without an
    // element.
    if (recordListener_) recordListener_(buffer_.back());
    if (buffer_.size() >= kFlushThreshold) platform::spawn(scope_, startFlush());
  } catch (...) {
  }
}

void AppLoggingService::attachRelaySender(RelaySender sender) {
  sender_ = std::move(sender);
  platform::spawn(scope_, startFlush());
}

// A batch still waiting for a retry finds no sender on its next attempt and returns to the buffer.
void AppLoggingService::detachRelaySender() { sender_ = nullptr; }

platform::Future<void> AppLoggingService::flush() {
  // Taken before the first wait, because afterwards the service, and scope_ with it, may no longer
  // exist.
  const platform::CancellationToken gone = scope_.token();
  platform::Future<void> first = startFlush();
  co_await first;
  if (gone.isCancelled() || buffer_.empty()) co_return;
  // The first wait may have joined a drain that began before the latest records were logged; this
  // one picks them up. There is no loop, so a steady stream of records cannot keep flush from
  // finishing.
  platform::Future<void> second = startFlush();
  co_await second;
}

platform::Future<void> AppLoggingService::startFlush() {
  if (!sender_) return platform::Future<void>::ready();
  if (flushInFlight_.valid()) return flushInFlight_;
  // A record logged by the sender itself while the drain has not yet suspended must not start a second drain.
  if (draining_ || buffer_.empty()) return platform::Future<void>::ready();
  // A drain whose sender answers at once finishes inside this call; only a running one is remembered.
  platform::Future<void> drain = drainBuffer(scope_.token());
  // A finished drain has already cleared flushInFlight_. Storing it now would leave it valid for
  // good, and later flushes would return it without sending.
  if (!drain.isReady()) flushInFlight_ = drain;
  return drain;
}

platform::Future<void> AppLoggingService::drainBuffer(platform::CancellationToken gone) {
  draining_ = true;
  std::deque<Json> copy;
  copy.swap(buffer_);
  std::size_t start = 0;
  while (start < copy.size()) {
    if (start > 0) {
      // A sender that answers at once would otherwise drain all batches in one stretch of the loop.
      platform::Future<void> turn = nextLoopTurn();
      co_await turn;
      if (gone.isCancelled()) co_return;
    }
    const std::size_t end = batchEnd(copy, start);
    Json batch = Json::array();
    // Copied rather than moved, since reinsert needs the records if the send fails.
    for (std::size_t i = start; i < end; ++i) batch.push_back(copy[i]);
    const RelayLogSendResult result = co_await sendBatchWithRetries(std::move(batch), gone);
    // Members must not be touched once the service is gone, so this check precedes every use of
    // them after a wait.
    if (gone.isCancelled()) co_return;
    // Gives up this batch and those after it; none of them returns to the buffer.
    if (result == RelayLogSendResult::unsupported) break;
    if (result == RelayLogSendResult::retryableFailure) {
      // Earlier batches are settled, so only the rest goes back: if the second of 250 small
      // records' batches fails, start is 100 and 150 records return.
      reinsert(copy, start);
      break;
    }
    if (result == RelayLogSendResult::permanentRejection) {
      printConsoleLine("[AppLogging] dropped " + std::to_string(end - start) + " permanently-rejected record(s)");
    }
    start = end;
  }
  // Both are reset before the future completes, so that a waiting flush can start its second
  // drain.
  draining_ = false;
  flushInFlight_ = {};
}

namespace {

// The send's own "try again" answer, as a failure, so that retry repeats it like a thrown one.
class RetryableRelaySend : public std::runtime_error {
 public:
  RetryableRelaySend() : std::runtime_error("sender returned false") {}
};

}  // namespace

platform::Future<RelayLogSendResult> AppLoggingService::sendBatch(Json batch) {
  // Detached meanwhile: the batch waits for the next flush, without a console line.
  if (!sender_) co_return RelayLogSendResult::retryableFailure;
  // A copy: the sender may be detached (and its function destroyed) while its call is under way.
  const RelaySender sender = sender_;
  platform::Future<RelayLogSendResult> sent = sender(std::move(batch));
  const RelayLogSendResult result = co_await sent;
  // Only this answer is thrown and therefore repeated. The others are returned, and so is the
  // answer for a missing sender, which ends the retries at once.
  if (result == RelayLogSendResult::retryableFailure) throw RetryableRelaySend();
  co_return result;
}

platform::Future<RelayLogSendResult> AppLoggingService::sendBatchWithRetries(Json batch,
                                                                             platform::CancellationToken gone) {
  // The second wait is 200 ms times 5, which just reaches the cap of 1000 ms.
  const platform::RetryPolicy policy{
      .maxAttempts = kSendAttempts, .firstDelay = 200ms, .factor = 5.0, .maxDelay = 1000ms};
  // Each attempt passes on its own copy, because the sender consumes the batch it is given.
  platform::Future<RelayLogSendResult> sending = platform::retry<RelayLogSendResult>(
      [this, batch] { return sendBatch(batch); }, policy, platform::Clock::current(), gone);
  // Yields the failure as a value, cancellation included, so that the code below can tell the two
  // apart.
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  if (!failure) co_return sending.get();
  // A cancelled send is no failure; the batch waits for the next flush either way.
  if (!platform::isCancellation(failure) && !gone.isCancelled()) {
    printConsoleLine("[AppLogging] flush failed: " + describeException(failure).text);
  }
  co_return RelayLogSendResult::retryableFailure;
}

// Puts the unsent records, which are older, ahead of those logged meanwhile. Here the newest give
// way, unlike in enqueue: 900 unsent and 150 new records keep 100 of the new ones. The records are
// moved out of `copy`, so the caller must not read them afterwards.
void AppLoggingService::reinsert(std::deque<Json>& copy, std::size_t from) {
  std::deque<Json> merged(std::make_move_iterator(copy.begin() + static_cast<std::ptrdiff_t>(from)),
                          std::make_move_iterator(copy.end()));
  for (auto& record : buffer_) {
    if (merged.size() >= kBufferCapacity) break;
    merged.push_back(std::move(record));
  }
  if (merged.size() > kBufferCapacity) merged.resize(kBufferCapacity);
  buffer_.swap(merged);
}

}  // namespace tessarel
