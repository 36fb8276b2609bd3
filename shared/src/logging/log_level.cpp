/*
 * Maps the severity that callers pass to the level that the filter compares, and gives the
 * enumerators fixed text names. The functions hold no state. The switches have no default label,
 * so a compiler can warn about an unhandled enumerator; the return after each covers values
 * outside the enumeration.
 */
#include "shared/src/logging/log_level.h"

namespace tessarel {

LogLevel logLevelOf(Severity severity) {
  switch (severity) {
    case Severity::verbose:
      return LogLevel::debug;
    case Severity::information:
      return LogLevel::info;
    case Severity::warning:
      return LogLevel::warning;
    case Severity::error:
      return LogLevel::error;
    case Severity::critical:
      return LogLevel::critical;
  }
  // Such a value counts as debug and is therefore filtered out.
  return LogLevel::debug;
}

// The number is the enumerator's position, so reordering LogLevel changes what shouldLog lets
// through.
int priorityOf(LogLevel level) { return static_cast<int>(level); }

// Debug is 0 and info is 1, so of the five levels only debug, which comes from verbose, is held
// back.
bool shouldLog(LogLevel level) { return priorityOf(level) >= priorityOf(LogLevel::info); }

std::string toString(Severity severity) {
  switch (severity) {
    case Severity::verbose:
      return "Severity.verbose";
    case Severity::information:
      return "Severity.information";
    case Severity::warning:
      return "Severity.warning";
    case Severity::error:
      return "Severity.error";
    case Severity::critical:
      return "Severity.critical";
  }
  return "Severity.verbose";
}

std::string toString(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "LogLevel.debug";
    case LogLevel::info:
      return "LogLevel.info";
    case LogLevel::warning:
      return "LogLevel.warning";
    case LogLevel::error:
      return "LogLevel.error";
    case LogLevel::critical:
      return "LogLevel.critical";
  }
  return "LogLevel.debug";
}

std::string toString(UserNotificationSeverity severity) {
  switch (severity) {
    case UserNotificationSeverity::info:
      return "UserNotificationSeverity.info";
    case UserNotificationSeverity::success:
      return "UserNotificationSeverity.success";
    case UserNotificationSeverity::warning:
      return "UserNotificationSeverity.warning";
    case UserNotificationSeverity::error:
      return "UserNotificationSeverity.error";
  }
  return "UserNotificationSeverity.info";
}

}  // namespace tessarel
