#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// Initialises the process's telemetry service for the running test (on the current clock). The test support replaces
// the service after each test by a new, uninitialised one (see shared_state_reset.h).
inline void useTelemetryInThisTest(std::string appVersion = "1.0.0") {
  if (!AppLoggingService::instance().isInitialized()) {
    runUntilComplete(AppLoggingService::instance().initialize(std::move(appVersion)));
  }
}

// The newest buffered record of `kind` ("trace", "exception", ...), or null.
inline const Json* lastTelemetryRecord(const std::string& kind) {
  const auto& records = AppLoggingService::instance().bufferedRecords();
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if ((*record)["kind"] == kind) return &*record;
  }
  return nullptr;
}

// The messages of the buffered records, oldest first.
inline std::vector<std::string> bufferedLogMessages() {
  std::vector<std::string> messages;
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    if (const auto message = record.find("message"); message != record.end() && message->is_string()) {
      messages.push_back(message->get<std::string>());
    }
  }
  return messages;
}

// The newest buffered record whose message is `message`, or null.
inline const Json* lastLogRecordWith(const std::string& message) {
  const auto& records = AppLoggingService::instance().bufferedRecords();
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if ((*record)["message"] == message) return &*record;
  }
  return nullptr;
}

// Whether `text` is in a buffered telemetry record or in a log line captured from index `sinceLine` on (see
// LogCapture::install).
inline bool recordedOrLogged(std::string_view text, std::size_t sinceLine = 0) {
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    if (record.dump().find(text) != std::string::npos) return true;
  }
  const std::vector<std::string>& lines = LogCapture::lines();
  for (std::size_t at = sinceLine; at < lines.size(); ++at) {
    if (lines[at].find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tessarel::test
