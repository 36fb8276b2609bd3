#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/logging/telemetry_record.h"

namespace tessarel {

// The sender's answer for one batch.
enum class RelayLogSendResult { success, unsupported, permanentRejection, retryableFailure };

// "RelayLogSendResult.success", ...
[[nodiscard]] std::string toString(RelayLogSendResult result);

// Sends one batch, a JSON array of records in wire form. May fail or throw; both count as a retryable failure.
using RelaySender = std::function<platform::Future<RelayLogSendResult>(Json batch)>;

// Turns log lines, caught errors, timed REST calls and performance events into telemetry records, keeps them in a
// bounded buffer and hands them in batches to the attached sender. Main loop only. Nothing here throws: a record
// that cannot be built is dropped.
//
// The application uses the one `instance()`; tests may build their own to start from a clean state.
class AppLoggingService {
 public:
  static constexpr std::size_t kBufferCapacity = 1000;
  static constexpr std::size_t kFlushThreshold = 100;
  static constexpr std::size_t kMaxBatchRecords = 100;
  static constexpr std::size_t kMaxBatchBytes = 786432;
  static constexpr std::chrono::seconds kFlushInterval{5};

  AppLoggingService();
  AppLoggingService(const AppLoggingService&) = delete;
  AppLoggingService& operator=(const AppLoggingService&) = delete;
  ~AppLoggingService();

  // Created on first use, not initialised.
  static AppLoggingService& instance();
  // Tests only: replaces the instance by a new, uninitialised one, so that no record, version or timer of one test
  // reaches the next. References to the old instance dangle afterwards.
  static void resetInstance();

  // Once only: keeps the version, makes a new session id and starts the periodic flush on the current clock.
  // Until then every record is dropped. Completes at once.
  [[nodiscard]] platform::Future<void> initialize(std::string appVersion);
  [[nodiscard]] bool isInitialized() const { return initialized_; }
  [[nodiscard]] const std::string& appVersion() const { return appVersion_; }
  // 16 lower-case hexadecimal digits from a secure random source; empty before initialisation.
  [[nodiscard]] const std::string& sessionId() const { return sessionId_; }

  // Ignores an empty or unchanged version; otherwise also fills it into the buffered records whose version is
  // still "unknown".
  void setAppVersion(const std::string& version);

  void trackTrace(std::string_view message, const LogProperties& properties, Severity severity) noexcept;
  // A fatal error also starts sending at once (not awaited).
  void trackException(const std::exception_ptr& error, const std::optional<std::string>& stackTrace,
                      const LogProperties& properties, bool isFatal = false) noexcept;
  void trackDependency(std::string_view name, std::chrono::microseconds duration, const LogProperties& properties,
                       std::optional<int> statusCode, std::string_view target) noexcept;
  void trackEvent(const LogProperties& properties) noexcept;

  // Stores the sender and starts sending at once (not awaited).
  void attachRelaySender(RelaySender sender);
  // Records keep collecting in the buffer.
  void detachRelaySender();
  [[nodiscard]] bool hasRelaySender() const { return static_cast<bool>(sender_); }

  // Also hands every record to `listener` as it is buffered (null removes it): a local copy of the telemetry for
  // diagnostics of the running program. The listener must not log.
  void setRecordListener(std::function<void(const Json& record)> listener) { recordListener_ = std::move(listener); }

  // Sends what is buffered, and once more if records remain afterwards. Never fails.
  [[nodiscard]] platform::Future<void> flush();

  // The records waiting to be sent, oldest first.
  [[nodiscard]] const std::deque<Json>& bufferedRecords() const { return buffer_; }

 private:
  void enqueue(TelemetryRecordFields fields, const LogProperties& properties) noexcept;
  [[nodiscard]] TelemetryRecordFields newFields(std::string level, std::string message, std::string kind) const;
  [[nodiscard]] platform::Future<void> startFlush();
  [[nodiscard]] platform::Future<void> drainBuffer(platform::CancellationToken gone);
  // One send of `batch`; a "try again" answer fails, so that sendBatchWithRetries repeats it.
  [[nodiscard]] platform::Future<RelayLogSendResult> sendBatch(Json batch);
  [[nodiscard]] platform::Future<RelayLogSendResult> sendBatchWithRetries(Json batch, platform::CancellationToken gone);
  void reinsert(std::deque<Json>& copy, std::size_t from);

  RelaySender sender_;
  std::function<void(const Json&)> recordListener_;
  std::string appVersion_ = "unknown";
  std::string sessionId_;
  bool initialized_ = false;
  platform::Future<void> flushInFlight_;
  bool draining_ = false;
  std::deque<Json> buffer_;
  platform::Timer periodicFlush_;
  // Suspended drains check it after every wait, so a service destroyed meanwhile is never touched.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
