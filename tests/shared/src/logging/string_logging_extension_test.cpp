/*
 * Tests the logging calls that sit above AppLoggingService: the plain log functions, LogUtils,
 * UserNotificationLogger, the provider error observer and the facade read from a
 * ProviderContainer. Apart from the mapping checks, tests make calls and then read the records
 * that reached the buffer of the process-wide service. LogCallsTest initialises telemetry on a
 * virtual clock and notes the buffer size, and made() returns copies of the records added since.
 * Expected counts matter as much as contents, since several calls must leave no record at all.
 */
#include "shared/src/logging/string_logging_extension.h"

#include <gtest/gtest.h>

#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/logging_methods.h"
#include "shared/src/logging/provider_error_logging_observer.h"
#include "shared/src/logging/user_notification_logger.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

AppLoggingService& stringLoggingExtensionService() { return AppLoggingService::instance(); }
const std::deque<Json>& records() { return stringLoggingExtensionService().bufferedRecords(); }

// Each test starts with a new, uninitialised service (the test support replaces it after each one).
TEST(LogCallsBeforeInitialisationTest, NothingIsKeptBeforeTelemetryIsInitialised) {
  logInfo("[Test] too early", {{"k", "v"}});
  logCritical("[Test] too early");
  EXPECT_TRUE(records().empty());
  // From here on the same call is kept; before it even a critical line is dropped, not held back
  // for later.
  test::useTelemetryInThisTest("1.0.0");
  logInfo("[Test] in time");
  ASSERT_EQ(records().size(), 1U);
  EXPECT_EQ(records().back()["message"], "[Test] in time");
}

class LogCallsTest : public testing::Test {
 protected:
  // scoped_ must be in place before telemetry starts, so that the service initialises on the
  // virtual clock.
  LogCallsTest() : scoped_(clock_) {
    test::useTelemetryInThisTest("1.0.0");
    // Marks where this test's records begin. made() uses it as an index, which holds only while
    // the buffer drops nothing from its front, as it does past 1000 records.
    start_ = records().size();
  }

  // The records made by this test.
  std::vector<Json> made() const { return {records().begin() + static_cast<std::ptrdiff_t>(start_), records().end()}; }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  std::size_t start_ = 0;
};

TEST_F(LogCallsTest, EachCallBecomesOneTraceRecordAtItsLevelAndDebugIsDropped) {
  logInfo("[A] info");
  logWarning("[A] warning");
  logError("[A] error");
  logCritical("[A] critical");
  // Verbose maps to the debug level, which shouldLog rejects, so five calls leave four records.
  logMessage("[A] verbose", Severity::verbose);
  const auto mine = made();
  ASSERT_EQ(mine.size(), 4U);
  const std::vector<std::string> levels = {"info", "warn", "error", "critical"};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(mine[i]["level"], levels[i]);
    EXPECT_EQ(mine[i]["kind"], "trace");
  }
}

TEST_F(LogCallsTest, PropertiesArriveAfterTheFixedKeysWithReservedNamesPrefixed) {
  logInfo("[A] props", {{"level", "custom"}, {"screen", "home"}, {"filter", Json{{"status", "open"}}}});
  const Json record = made().at(0);
  EXPECT_EQ(record["level"], "info");
  // A property may not overwrite a fixed key: level is taken, so the caller's value moves to
  // prop_level and the record keeps info.
  EXPECT_EQ(record["prop_level"], "custom");
  EXPECT_EQ(record["screen"], "home");
  // A nested object is stored as its compact JSON text, not as an object.
  EXPECT_EQ(record["filter"], R"({"status":"open"})");
}

TEST_F(LogCallsTest, LevelsMapAndPrintAsTheirEnumerations) {
  EXPECT_FALSE(shouldLog(logLevelOf(Severity::verbose)));
  EXPECT_TRUE(shouldLog(logLevelOf(Severity::information)));
  EXPECT_EQ(logLevelOf(Severity::warning), LogLevel::warning);
  EXPECT_EQ(priorityOf(LogLevel::critical), 4);
  EXPECT_EQ(toString(Severity::information), "Severity.information");
  EXPECT_EQ(toString(LogLevel::debug), "LogLevel.debug");
  EXPECT_EQ(toString(UserNotificationSeverity::success), "UserNotificationSeverity.success");
  EXPECT_EQ(toString(RelayLogSendResult::permanentRejection), "RelayLogSendResult.permanentRejection");
}

TEST_F(LogCallsTest, UserVisibleWarningsAndErrorsAreLoggedWithTheirSource) {
  UserNotificationLogger::log("Saved", UserNotificationSeverity::success, "toast");
  UserNotificationLogger::log("FYI", UserNotificationSeverity::info, "toast");
  UserNotificationLogger::log("Slow network", UserNotificationSeverity::warning, "toast");
  UserNotificationLogger::log("Upload failed", UserNotificationSeverity::error, "snackbar");
  const auto mine = made();
  // Success and info notifications leave no record, so two of the four calls remain.
  ASSERT_EQ(mine.size(), 2U);
  EXPECT_EQ(mine[0]["message"], std::string(kUserVisibleWarningLog) + "Slow network");
  EXPECT_EQ(mine[0]["level"], "warn");
  EXPECT_EQ(mine[0]["source"], "toast");
  EXPECT_EQ(mine[0]["visibleToUser"], "true");
  EXPECT_EQ(mine[1]["message"], std::string(kUserVisibleErrorLog) + "Upload failed");
  EXPECT_EQ(mine[1]["level"], "error");
  EXPECT_EQ(mine[1]["source"], "snackbar");
}

TEST_F(LogCallsTest, ApiCallsGiveADependencyAndALine) {
  LogUtils::logApiCall("/go-api/assessments", "POST", 250ms, false);
  LogUtils::logApiCall("/go-api/assessments", "GET", 40ms, true, 200);
  const auto mine = made();
  // Two records per call, the dependency first and its trace line second: indexes 0 and 1 belong
  // to POST, 2 and 3 to GET.
  ASSERT_EQ(mine.size(), 4U);
  EXPECT_EQ(mine[0]["kind"], "dependency");
  EXPECT_EQ(mine[0]["dep.name"], "POST /go-api/assessments");
  EXPECT_EQ(mine[0]["dep.duration_ms"], 250);
  EXPECT_EQ(mine[0]["method"], "POST");
  EXPECT_EQ(mine[0]["endpoint"], "/go-api/assessments");
  // No status was passed, so the line says N/A; the success flag is false here, which makes the
  // level error.
  EXPECT_TRUE(test::LogLine({.level = "error", .holds = {"POST", "/go-api/assessments", "N/A"}}).matches(mine[1]));
  EXPECT_EQ(mine[2]["dep.status"], 200);
  EXPECT_TRUE(test::LogLine({.level = "info", .holds = {"GET", "/go-api/assessments", "200"}}).matches(mine[3]));
}

inline const auto failingProvider =
    platform::Provider<int>("failingProvider", [](platform::Ref&) -> int { throw std::runtime_error("backend down"); });
inline const auto unnamedProvider =
    platform::Provider<int>("", [](platform::Ref&) -> int { throw std::runtime_error("backend down"); });
inline const auto signedOutProvider = platform::Provider<int>("signedOutProvider", [](platform::Ref&) -> int {
  throw AuthRequiredException("Cannot create HTTP client: User not authenticated");
});

TEST_F(LogCallsTest, ProviderFailuresAreLoggedExceptAuthRequired) {
  // Declared before the container and so destroyed after it, which also holds when an ASSERT
  // leaves the test before removeObserver.
  ProviderErrorLoggingObserver observer;
  platform::ProviderContainer container;
  container.addObserver(observer);
  EXPECT_ANY_THROW((void)container.read(signedOutProvider));
  // Checked before the failing provider is read, so a record from the signed-out one cannot hide
  // in the later count.
  EXPECT_TRUE(made().empty());
  EXPECT_ANY_THROW((void)container.read(failingProvider));
  const auto mine = made();
  ASSERT_EQ(mine.size(), 1U);
  EXPECT_EQ(mine[0]["message"], std::string(kProviderFailedLog) + "failingProvider");
  EXPECT_EQ(mine[0]["level"], "error");
  EXPECT_EQ(mine[0]["provider"], "failingProvider");
  EXPECT_EQ(mine[0]["error"], "backend down");
  EXPECT_TRUE(mine[0].contains("stackTrace"));
  container.removeObserver(observer);
}

TEST_F(LogCallsTest, AProviderWithoutANameIsLoggedUnderItsReadableRunTimeType) {
  ProviderErrorLoggingObserver observer;
  platform::ProviderContainer container;
  container.addObserver(observer);
  EXPECT_ANY_THROW((void)container.read(unnamedProvider));
  const auto mine = made();
  ASSERT_EQ(mine.size(), 1U);
  // With an empty name the observer falls back to the run-time type in readable form; a raw
  // mangled name would not match.
  EXPECT_EQ(mine[0]["message"], std::string(kProviderFailedLog) + "tessarel::platform::Provider<int>");
  EXPECT_EQ(mine[0]["provider"], "tessarel::platform::Provider<int>");
  container.removeObserver(observer);
}

TEST_F(LogCallsTest, TheFacadeReachedThroughTheContainerLogsInformation) {
  platform::ProviderContainer container;
  EXPECT_EQ(container.read(appLoggingServiceProvider), &stringLoggingExtensionService());
  container.read(loggingMethodsProvider).info("Application initializing", {{"step", 1}});
  const auto mine = made();
  ASSERT_EQ(mine.size(), 1U);
  EXPECT_EQ(mine[0]["message"], "Application initializing");
  EXPECT_EQ(mine[0]["level"], "info");
  // A number stays a number, unlike the nested object in the properties test above, which becomes
  // text.
  EXPECT_EQ(mine[0]["step"], 1);
}

}  // namespace
}  // namespace tessarel
