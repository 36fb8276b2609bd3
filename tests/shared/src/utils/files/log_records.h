#pragma once

#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// Log calls become telemetry records once the service is initialised; tests read them back from its buffer.
inline void startRecordingLogs() { test::useTelemetryInThisTest("test"); }

// The records whose message is `message`.
inline std::vector<Json> logRecords(const std::string& message) {
  std::vector<Json> found;
  for (const auto& record : AppLoggingService::instance().bufferedRecords()) {
    if (record["message"] == message) found.push_back(record);
  }
  return found;
}

}  // namespace tessarel::test
