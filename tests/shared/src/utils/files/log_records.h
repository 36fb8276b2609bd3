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

// Each buffered record from the `first` on, as "<level> <message>".
inline std::vector<std::string> logLines(std::size_t first = 0) {
  std::vector<std::string> lines;
  const auto& records = AppLoggingService::instance().bufferedRecords();
  for (std::size_t i = first; i < records.size(); ++i) {
    lines.push_back(records[i]["level"].get<std::string>() + " " + records[i]["message"].get<std::string>());
  }
  return lines;
}

}  // namespace tessarel::test
