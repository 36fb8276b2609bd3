/*
 * Drives AppLoggingInitializer's crash hooks on a virtual clock and inspects the telemetry records
 * they leave. An exception leaving the start-up body, whether thrown directly or delivered through
 * its future, must give a critical trace and an exception record, while a GTK critical message
 * gives one error record. Records are read either from an attached sender, which collects them in
 * sent_, or from the buffer of the process-wide service. Tests that read the buffer finish
 * initialisation first, since earlier records would be dropped.
 */
#include "shared/src/logging/app_logging_initializer.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/string_logging_extension.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using platform::Future;

// Looked up on each call, because the test support replaces the instance between tests.
AppLoggingService& service() { return AppLoggingService::instance(); }

class CrashHooksTest : public testing::Test {
 protected:
  CrashHooksTest() : scoped_(clock_) {}

  RelaySender recordingSender() {
    return [this](Json batch) {
      sendTimes_.push_back(clock_.now());
      // Batches are flattened, so record positions do not depend on how they were split;
      // sendTimes_ still gets one entry per batch.
      for (auto& record : batch) sent_.push_back(record);
      return Future<RelayLogSendResult>::ready(RelayLogSendResult::success);
    };
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  std::vector<Json> sent_;
  std::vector<platform::Clock::TimePoint> sendTimes_;
};

// The rest of a start-up whose asynchronous part fails after telemetry is up and a sender is attached.
Future<void> failingStartUp(RelaySender sender) {
  Future<void> initialized = AppLoggingInitializer::initialize();
  co_await initialized;
  service().attachRelaySender(std::move(sender));
  Future<void> later = platform::Clock::current().delay(10ms);
  co_await later;
  throw std::runtime_error("late failure");
}

TEST_F(CrashHooksTest, AnExceptionEscapingATaskGivesACriticalTraceAndRecordSentAtOnce) {
  const auto start = clock_.now();
  AppLoggingInitializer::enableCrashReporting([this] { return failingStartUp(recordingSender()); });
  ASSERT_TRUE(test::runLoopUntil([this] { return sent_.size() >= 2; }));
  // The virtual clock makes the time exact: the 10 ms are the delay in failingStartUp, which
  // precedes the throw.
  EXPECT_EQ(sendTimes_.front() - start, 10ms) << "sent when the error happened, not by the periodic flush";
  ASSERT_EQ(sent_.size(), 2U);
  EXPECT_EQ(sent_[0]["kind"], "trace");
  EXPECT_EQ(sent_[0]["level"], "critical");
  EXPECT_EQ(sent_[0]["message"], std::string(kUncaughtErrorLog) + "late failure");
  EXPECT_EQ(sent_[0]["stackTrace"], "");
  EXPECT_EQ(sent_[1]["kind"], "exception");
  EXPECT_EQ(sent_[1]["level"], "critical");
  EXPECT_EQ(sent_[1]["exception.type"], "runtime_error");
  EXPECT_EQ(sent_[1]["exception.message"], "late failure");
  EXPECT_EQ(sent_[1]["platform"], "linux");
  EXPECT_TRUE(sent_[1].contains("buildMode"));
  EXPECT_TRUE(sent_[1].contains("timestamp"));
}

TEST_F(CrashHooksTest, AnExceptionThrownByTheBodyItselfIsCaughtToo) {
  test::runUntilComplete(AppLoggingInitializer::initialize());
  const std::size_t before = service().bufferedRecords().size();
  // The lambda is no coroutine, so the exception leaves the call itself before a Future exists.
  // The records are checked without running the loop, so they must be buffered by the time this
  // returns.
  AppLoggingInitializer::enableCrashReporting([]() -> Future<void> { throw std::logic_error("no window"); });
  ASSERT_EQ(service().bufferedRecords().size(), before + 2);
  EXPECT_EQ(service().bufferedRecords()[before]["message"], std::string(kUncaughtErrorLog) + "no window");
}

TEST_F(CrashHooksTest, AToolkitErrorGivesOneErrorRecordAndNoTrace) {
  AppLoggingInitializer::enableCrashReporting([] { return AppLoggingInitializer::initialize(); });
  test::runUntilComplete(AppLoggingInitializer::initialize());
  const std::size_t before = service().bufferedRecords().size();
  // Needs a name: an unnamed temporary would be destroyed before the GTK call below.
  const test::ToolkitMessagesExpected raisedOnPurpose;
  gtk_widget_show(nullptr);  // GTK reports the failed precondition as a critical message
  ASSERT_EQ(service().bufferedRecords().size(), before + 1);
  const Json& record = service().bufferedRecords().back();
  EXPECT_EQ(record["kind"], "exception");
  EXPECT_EQ(record["level"], "error");
  EXPECT_EQ(record["exception.type"], "ToolkitError");
  EXPECT_NE(record["exception.message"].get<std::string>().find("GTK_IS_WIDGET"), std::string::npos) << record.dump();
}

TEST_F(CrashHooksTest, RecordsMadeBeforeTheVersionIsKnownGetItLater) {
  test::runUntilComplete(AppLoggingInitializer::initialize());
  logInfo("[Startup] before version");
  AppLoggingInitializer::setApplicationVersion("3.1.4");
  // The record was stored before the version was set, so setting it must also rewrite what is
  // already buffered.
  EXPECT_EQ(service().bufferedRecords().back()["app_version"], "3.1.4");
  EXPECT_EQ(AppLoggingInitializer::applicationVersion(), "3.1.4");
}

}  // namespace
}  // namespace tessarel
