#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kUncaughtErrorLog = "Uncaught zone error: ";

// The start-up side of telemetry: initialises the service and installs the hooks through which uncaught errors
// become "exception" records. A caught crash does not end the process; a fatal one only raises the record's level
// to "critical" and sends the buffered records at once.
class AppLoggingInitializer {
 public:
  // From here on log calls are recorded, with the version set before, else "unknown".
  [[nodiscard]] static platform::Future<void> initialize();
  // Also fills the version into buffered records that still carry "unknown".
  static void setApplicationVersion(const std::string& version);
  [[nodiscard]] static const std::optional<std::string>& applicationVersion();

  // Installs the toolkit hook (critical and error messages that GTK, GDK, GLib and their kin send through g_log;
  // printed as GLib would, then one "error" record) and the task hook (a failed Future that nobody awaited: the
  // critical trace "Uncaught zone error: ..." and a critical record, sent at once), then starts `body`, the rest
  // of the start-up, without waiting for it. An exception escaping `body` goes to the task hook too. The hooks
  // stay for the life of the process.
  static void enableCrashReporting(std::function<platform::Future<void>()> body);
};

}  // namespace tessarel
