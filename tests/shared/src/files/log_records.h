#pragma once

#include <string>
#include <string_view>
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

// A log record as a test asks for it: its level, the fixed start of its message where that text is fixed (the
// constant the code logs it with), and the names, ids and counts it must hold. Its other wording is the code's, so
// rewording a line fails no test.
struct LogLine {
  std::string level;  // "debug", "info", "warn", "error" or "critical"; empty for any
  std::string_view startsWith;
  std::vector<std::string> holds;

  [[nodiscard]] bool matches(const Json& record) const {
    const auto message = record.find("message");
    if (message == record.end() || !message->is_string()) return false;
    if (!level.empty() && record.value("level", "") != level) return false;
    const std::string& text = message->get_ref<const std::string&>();
    if (!text.starts_with(startsWith)) return false;
    for (const std::string& part : holds) {
      if (text.find(part) == std::string::npos) return false;
    }
    return true;
  }
};

// The buffered records from the `first` on that are `line`.
inline std::vector<Json> matchingLogRecords(const LogLine& line, std::size_t first = 0) {
  std::vector<Json> found;
  const auto& records = AppLoggingService::instance().bufferedRecords();
  for (std::size_t i = first; i < records.size(); ++i) {
    if (line.matches(records[i])) found.push_back(records[i]);
  }
  return found;
}

}  // namespace tessarel::test
