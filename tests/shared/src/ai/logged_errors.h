#pragma once

// What the AI services' tests read of the telemetry: the error lines logged so far.

#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"

namespace tessarel::test {

// The messages of the error trace records buffered so far, oldest first.
inline std::vector<std::string> loggedErrors() {
  std::vector<std::string> messages;
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    if (record.value("kind", "") == "trace" && record.value("level", "") == "error") {
      messages.push_back(record.value("message", ""));
    }
  }
  return messages;
}

}  // namespace tessarel::test
