#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// Initialises the process's telemetry service for the running test (on the current clock); when the test ends the
// service is replaced by a new, uninitialised one, so that its records, its version and its flush timer never reach
// a later test, in whatever order or however often the tests run.
inline void useTelemetryInThisTest(std::string appVersion = "1.0.0") {
  static const bool listening = [] {
    struct ResetAfterEachTest : testing::EmptyTestEventListener {
      void OnTestEnd(const testing::TestInfo&) override { AppLoggingService::resetInstance(); }
    };
    testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return true;
  }();
  (void)listening;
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

}  // namespace tessarel::test
