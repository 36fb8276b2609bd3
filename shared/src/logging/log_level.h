#pragma once

#include <string>

namespace tessarel {

// The telemetry severity that callers pass, lowest first. No caller passes `verbose`.
enum class Severity { verbose, information, warning, error, critical };

// The filter level, with priorities 0 to 4 in this order.
enum class LogLevel { debug, info, warning, error, critical };

// The severity of a message that a toast or snack bar showed to the user.
enum class UserNotificationSeverity { info, success, warning, error };

[[nodiscard]] LogLevel logLevelOf(Severity severity);
[[nodiscard]] int priorityOf(LogLevel level);
// Everything from `info` up is recorded, in every environment.
[[nodiscard]] bool shouldLog(LogLevel level);

// "Severity.information", "LogLevel.debug", "UserNotificationSeverity.error".
[[nodiscard]] std::string toString(Severity severity);
[[nodiscard]] std::string toString(LogLevel level);
[[nodiscard]] std::string toString(UserNotificationSeverity severity);

}  // namespace tessarel
