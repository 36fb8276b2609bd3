/*
 * Routes errors that nobody caught into telemetry, from two sources: messages that the toolkit
 * libraries log through GLib, and failures that the task runtime reports as unobserved. Both hooks
 * end in submitErrorAsTelemetry, which does nothing until the service is initialised. The
 * application version is kept here as well as in the service, so it may be set before or after
 * initialize.
 */
#include "shared/src/logging/app_logging_initializer.h"

#include <glib.h>

#include <array>
#include <stdexcept>

#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/logging_config.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

// The log domains of the toolkit stack whose critical and error messages are reported.
constexpr std::array<const char*, 10> kToolkitLogDomains = {"Gtk",       "Gdk",   "GLib", "GLib-GObject", "GLib-GIO",
                                                            "GdkPixbuf", "Pango", "Atk",  "glibmm",       "gtkmm"};

// A critical or error message of the toolkit, reported as an exception.
class ToolkitError : public std::runtime_error {
 public:
  // Building a std::string from a null pointer is undefined, so a null argument becomes empty
  // text: no domain with the message "x" gives ": x".
  ToolkitError(const char* domain, const char* message)
      : std::runtime_error(std::string(domain ? domain : "") + ": " + (message ? message : "")) {}
};

std::optional<std::string>& storedVersion() {
  static std::optional<std::string> version;
  return version;
}

LogProperties crashProperties() {
  const std::int64_t millis = platform::Clock::current().wallMillis();
  return {{"platform", "linux"},
#ifdef NDEBUG
          {"buildMode", "release"},
#else
          {"buildMode", "debug"},
#endif
          {"timestamp", DateTime::fromMicrosecondsSinceEpoch(millis * 1000, true).toIso8601Utc()}};
}

// The callers drop the returned future, so the parameters are taken by value and live in the
// coroutine frame. The catch-all matters for the same reason: a failure left in a dropped future
// would come back to onUncaughtError and be submitted again.
platform::Future<void> submitErrorAsTelemetry(std::exception_ptr error, bool fatal, std::string stackTrace) {
  try {
    AppLoggingService& service = AppLoggingService::instance();
    if (!service.isInitialized()) co_return;
    service.trackException(error, stackTrace, crashProperties(), fatal);
    // A record that is not fatal stays in the buffer until the next regular flush.
    if (!fatal) co_return;
    platform::Future<void> flushed = service.flush();
    co_await flushed;
  } catch (...) {
  }
}

// The uncaught-error handler of the task runtime; C++ exceptions carry no stack trace.
void onUncaughtError(std::exception_ptr error) {
  try {
    logCritical(kUncaughtErrorLog + describeException(error).text, {{"stackTrace", ""}});
    (void)submitErrorAsTelemetry(error, true, "");
  } catch (...) {
  }
}

// GLib calls this from C code, which an exception must not unwind through.
void onToolkitMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
  g_log_default_handler(domain, level, message, data);
  try {
    (void)submitErrorAsTelemetry(std::make_exception_ptr(ToolkitError(domain, message)), false, "");
  } catch (...) {
  }
}

}  // namespace

platform::Future<void> AppLoggingInitializer::initialize() {
  LoggingConfig::current();
  // "unknown" is also the marker that setAppVersion looks for when it fills in a version that
  // arrives later.
  platform::Future<void> initialized = AppLoggingService::instance().initialize(storedVersion().value_or("unknown"));
  co_await initialized;
}

// Both steps are needed: the stored value is what a later initialize passes on, and the service
// call updates records already buffered.
void AppLoggingInitializer::setApplicationVersion(const std::string& version) {
  storedVersion() = version;
  AppLoggingService::instance().setAppVersion(version);
}

const std::optional<std::string>& AppLoggingInitializer::applicationVersion() { return storedVersion(); }

void AppLoggingInitializer::enableCrashReporting(std::function<platform::Future<void>()> body) {
  // GLib picks a handler only if its mask covers all bits of the message's level, flags included.
  // Without the two flags, fatal messages would bypass this hook.
  const auto levels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
  for (const char* domain : kToolkitLogDomains) g_log_set_handler(domain, levels, onToolkitMessage, nullptr);
  // The hooks go in before the body starts, so that its first steps are covered too.
  platform::setUnobservedErrorHandler(onUncaughtError);
  try {
    // Dropped on purpose: if the body fails, its future reaches the uncaught-error handler.
    (void)body();
  } catch (...) {
    // A body that throws before returning a future leaves nothing for the task runtime to report,
    // so the handler is called directly.
    onUncaughtError(std::current_exception());
  }
}

}  // namespace tessarel
