/*
 * Pins down how AppLoggingService buffers records and hands them to a relay sender. Records
 * tracked after initialisation enter one buffer holding at most 1000; a drain takes them from the
 * front in batches of up to 100, fewer when the byte limit intervenes, and the sender's answer
 * decides whether a batch is gone, retried, put back or discarded with the rest. Drains start on
 * attaching a sender, on flush(), at a hundred buffered records and from a timer. The fixture
 * supplies a virtual clock, a recording sender and captured console output, so timing and batch
 * boundaries can be checked exactly.
 */
#include "shared/src/logging/app_logging_service.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using platform::Future;

// Lines the service prints to the console, caught through GLib's printerr hook.
std::vector<std::string>& consoleLines() {
  // Static because GLib's print hook is a bare function pointer with no user data: the handler
  // below cannot capture the fixture. The vector outlives each test, so the fixture constructor
  // clears it.
  static std::vector<std::string> lines;
  return lines;
}

class AppLoggingServiceTest : public testing::Test {
 protected:
  AppLoggingServiceTest() : scoped_(clock_) {
    consoleLines().clear();
    previousPrinterr_ = g_set_printerr_handler([](const gchar* text) { consoleLines().emplace_back(text); });
  }
  // The handler is process-wide, so the previous one is put back for whatever runs next.
  ~AppLoggingServiceTest() override { g_set_printerr_handler(previousPrinterr_); }

  void initialize() { test::runUntilComplete(service_.initialize("1.0.0")); }

  void logMany(int count, const std::string& prefix = "record ") {
    for (int i = 0; i < count; ++i) service_.trackTrace(prefix + std::to_string(i), {}, Severity::information);
  }

  // A sender that answers from `answers` (the last one repeats) and keeps every batch it was given.
  RelaySender recordingSender(std::vector<RelayLogSendResult> answers) {
    return [this, answers](Json batch) {
      sendTimes_.push_back(clock_.now());
      // Stored before the answer is chosen, so batches_.size() is the number of this call, counted
      // from 1. With three answers, call 2 takes index min(2, 3) - 1 = 1 and call 4 takes min(4,
      // 3) - 1 = 2, the last again. The list must not be empty, or the unsigned subtraction would
      // wrap around.
      batches_.push_back(std::move(batch));
      return Future<RelayLogSendResult>::ready(answers[std::min(batches_.size(), answers.size()) - 1]);
    };
  }

  std::vector<std::size_t> batchSizes() const {
    std::vector<std::size_t> sizes;
    for (const auto& batch : batches_) sizes.push_back(batch.size());
    return sizes;
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  GPrintFunc previousPrinterr_ = nullptr;
  AppLoggingService service_;
  std::vector<Json> batches_;
  std::vector<platform::Clock::TimePoint> sendTimes_;
};

TEST_F(AppLoggingServiceTest, RecordsBeforeInitialisationAreDroppedAndAfterwardsKept) {
  service_.trackTrace("early", {}, Severity::information);
  EXPECT_TRUE(service_.bufferedRecords().empty());
  EXPECT_EQ(service_.sessionId(), "");
  initialize();
  service_.trackTrace("late", {}, Severity::information);
  ASSERT_EQ(service_.bufferedRecords().size(), 1U);
  const Json& record = service_.bufferedRecords().front();
  EXPECT_EQ(record["message"], "late");
  EXPECT_EQ(record["kind"], "trace");
  EXPECT_EQ(record["app_version"], "1.0.0");
  EXPECT_EQ(record["session_id"], service_.sessionId());
  EXPECT_TRUE(std::regex_match(service_.sessionId(), std::regex("[0-9a-f]{16}"))) << service_.sessionId();
  EXPECT_TRUE(std::regex_match(record["_timestamp"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3,6}Z)")));
}

TEST_F(AppLoggingServiceTest, TheRecordListenerSeesEveryBufferedRecordAsItIsBufferedAndNothingAfterRemoval) {
  std::vector<Json> seen;
  service_.setRecordListener([&seen](const Json& record) { seen.push_back(record); });
  service_.trackTrace("early", {}, Severity::information);
  initialize();
  service_.trackTrace("token Bearer abc.def.ghi", {}, Severity::warning);
  // One, not two: the listener was set before initialisation, but the early record was never
  // buffered and so was not reported.
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen.front(), service_.bufferedRecords().back());
  // Listener and buffer hold the same record, so the text after Bearer is already removed when the
  // listener sees it.
  EXPECT_EQ(seen.front()["message"].get<std::string>().find("abc.def.ghi"), std::string::npos);
  service_.setRecordListener(nullptr);
  service_.trackTrace("later", {}, Severity::information);
  EXPECT_EQ(seen.size(), 1U);
}

TEST_F(AppLoggingServiceTest, SessionIdsDifferBetweenInitialisations) {
  AppLoggingService other;
  initialize();
  test::runUntilComplete(other.initialize("1.0.0"));
  EXPECT_NE(other.sessionId(), service_.sessionId());
}

TEST_F(AppLoggingServiceTest, TraceLevelsFollowTheSeverity) {
  initialize();
  const std::vector<std::pair<Severity, std::string>> cases = {{Severity::verbose, "debug"},
                                                               {Severity::information, "info"},
                                                               {Severity::warning, "warn"},
                                                               {Severity::error, "error"},
                                                               {Severity::critical, "critical"}};
  // Verbose is kept here because trackTrace is called directly; dropping debug lines is left to
  // the logMessage layer above it.
  for (const auto& [severity, level] : cases) service_.trackTrace("m", {}, severity);
  ASSERT_EQ(service_.bufferedRecords().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(service_.bufferedRecords()[i]["level"], cases[i].second);
}

TEST_F(AppLoggingServiceTest, ExceptionDependencyAndEventRecordsCarryTheirOwnFields) {
  initialize();
  service_.trackException(std::make_exception_ptr(std::runtime_error("disk full")), std::nullopt, {{"k", "v"}});
  service_.trackDependency("GET /go-api/x", 1999us, {{"method", "GET"}}, 404, "/go-api/x");
  service_.trackDependency("GET /go-api/y", 12ms, {}, std::nullopt, "/go-api/y");
  service_.trackEvent({{"metricName", "ttfb"}, {"ttfb", 120}, {"unit", "ms"}});
  const auto& records = service_.bufferedRecords();
  ASSERT_EQ(records.size(), 4U);
  EXPECT_EQ(records[0]["level"], "error");
  EXPECT_EQ(records[0]["message"], "disk full");
  EXPECT_EQ(records[0]["exception.type"], "runtime_error");
  EXPECT_EQ(records[0]["exception.message"], "disk full");
  // A stack that is not given is stored as an empty string, whereas a missing dependency status,
  // checked below, leaves its key out.
  EXPECT_EQ(records[0]["exception.stack"], "");
  EXPECT_EQ(records[0]["k"], "v");
  EXPECT_EQ(records[1]["message"], "HTTP GET /go-api/x");
  EXPECT_EQ(records[1]["level"], "info");
  EXPECT_EQ(records[1]["dep.type"], "HTTP");
  // 1999 microseconds become 1 ms: the duration is cut to whole milliseconds, not rounded.
  EXPECT_EQ(records[1]["dep.duration_ms"], 1);
  EXPECT_EQ(records[1]["dep.status"], 404);
  EXPECT_EQ(records[1]["dep.target"], "/go-api/x");
  EXPECT_FALSE(records[2].contains("dep.status"));
  EXPECT_EQ(records[3]["kind"], "event");
  EXPECT_EQ(records[3]["message"], "PerformanceMetric");
  EXPECT_EQ(records[3]["ttfb"], 120);
}

TEST_F(AppLoggingServiceTest, WithoutSenderTheNewestThousandRecordsWait) {
  initialize();
  logMany(1005);
  ASSERT_EQ(service_.bufferedRecords().size(), 1000U);
  // Of records 0 to 1004 the oldest five give way, so the front is record 5.
  EXPECT_EQ(service_.bufferedRecords().front()["message"], "record 5");
  EXPECT_EQ(service_.bufferedRecords().back()["message"], "record 1004");
  service_.attachRelaySender(recordingSender({RelayLogSendResult::success}));
  EXPECT_EQ(batches_.size(), 1U) << "attaching starts sending at once";
  ASSERT_TRUE(test::runLoopUntil([this] { return batches_.size() == 10; }));
  EXPECT_EQ(batches_.front()[0]["message"], "record 5");
  EXPECT_TRUE(service_.bufferedRecords().empty());
}

TEST_F(AppLoggingServiceTest, BufferedRecordsLeaveInBatchesOfAHundred) {
  initialize();
  logMany(250);
  service_.attachRelaySender(recordingSender({RelayLogSendResult::success}));
  test::runUntilComplete(service_.flush());
  EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{100, 100, 50}));
  EXPECT_EQ(batches_[0][0]["message"], "record 0");
  EXPECT_EQ(batches_[2][49]["message"], "record 249");
}

TEST_F(AppLoggingServiceTest, AHundredBufferedRecordsStartAFlushAndTheTimerSendsTheRest) {
  initialize();
  service_.attachRelaySender(recordingSender({RelayLogSendResult::success}));
  logMany(130);
  // The hundredth record triggers the flush inside trackTrace; the sender answers at once, so the
  // batch is out before logMany returns and 30 records are left.
  EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{100}));
  clock_.advance(5s);
  EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{100, 30}));
}

TEST_F(AppLoggingServiceTest, RecordsBeyondTheByteLimitTravelAlone) {
  initialize();
  // Each record is over 786,432 bytes of JSON: 80 properties of 11,000 characters.
  LogProperties big;
  // 80 x 11,000 = 880,000 characters before keys and quotes. An oversized record is still sent,
  // alone, and the small ones after it start a new batch.
  for (int i = 0; i < 80; ++i) big.emplace_back("p" + std::to_string(i), std::string(11000, 'x'));
  service_.trackTrace("big 1", big, Severity::information);
  service_.trackTrace("big 2", big, Severity::information);
  logMany(3, "small ");
  service_.attachRelaySender(recordingSender({RelayLogSendResult::success}));
  test::runUntilComplete(service_.flush());
  EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{1, 1, 3}));
}

TEST_F(AppLoggingServiceTest, ARetryableFailureRetriesAfter200MsAnd1SThenPutsTheBatchBackInFront) {
  initialize();
  logMany(150);
  service_.attachRelaySender(recordingSender({RelayLogSendResult::retryableFailure}));
  // Not awaited yet, so the next record is added while the drain is waiting to retry.
  Future<void> flushing = service_.flush();
  service_.trackTrace("arrived meanwhile", {}, Severity::information);
  test::runUntilComplete(flushing);
  // At least three, because the drain begun by attaching and the flush can both make attempts. The
  // first three fall at 0, 200 and 1200 ms.
  ASSERT_GE(sendTimes_.size(), 3U);
  EXPECT_EQ(sendTimes_[1] - sendTimes_[0], 200ms);
  EXPECT_EQ(sendTimes_[2] - sendTimes_[1], 1000ms);
  const auto& buffer = service_.bufferedRecords();
  // Nothing is lost or reordered: the failed records 0 to 99 return ahead of 100 to 149, and the
  // newcomer stays last, giving 150 + 1.
  ASSERT_EQ(buffer.size(), 151U);
  EXPECT_EQ(buffer.front()["message"], "record 0");
  EXPECT_EQ(buffer[149]["message"], "record 149");
  EXPECT_EQ(buffer.back()["message"], "arrived meanwhile");
  EXPECT_FALSE(consoleLines().empty()) << "the third failed attempt is told on the console";
}

TEST_F(AppLoggingServiceTest, AThrowingSenderCountsAsAFailedAttemptWithItsText) {
  initialize();
  logMany(1);
  int calls = 0;
  // Throws from the call itself instead of returning a failed Future; the service must count that
  // as a failed attempt and go on to retry.
  service_.attachRelaySender([&calls](Json) -> Future<RelayLogSendResult> {
    ++calls;
    throw std::runtime_error("connection reset");
  });
  test::runUntilComplete(service_.flush());
  EXPECT_EQ(calls, 6) << "three attempts for each of the two flushes";
  EXPECT_EQ(service_.bufferedRecords().size(), 1U);
  EXPECT_NE(consoleLines().back().find("connection reset"), std::string::npos) << consoleLines().back();
}

TEST_F(AppLoggingServiceTest, ACancelledSendIsNeitherRepeatedNorReportedAndKeepsItsRecords) {
  initialize();
  logMany(1);
  int calls = 0;
  service_.attachRelaySender([&calls](Json) {
    ++calls;
    return Future<RelayLogSendResult>::failed(std::make_exception_ptr(platform::CancelledError()));
  });
  test::runUntilComplete(service_.flush());
  EXPECT_EQ(calls, 3) << "one attempt for each drain: on attaching, then the two of the flush";
  EXPECT_EQ(service_.bufferedRecords().size(), 1U);
  // The streamed message is evaluated only on failure, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(consoleLines().empty()) << consoleLines().front();
}

TEST_F(AppLoggingServiceTest, APermanentRejectionDropsThatBatchAndLaterBatchesStillGo) {
  initialize();
  logMany(300);
  service_.attachRelaySender(recordingSender(
      {RelayLogSendResult::success, RelayLogSendResult::permanentRejection, RelayLogSendResult::success}));
  test::runUntilComplete(service_.flush());
  EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{100, 100, 100}));
  // Records 100 to 199 are gone for good; the drain goes on with the next batch.
  EXPECT_EQ(batches_[2][0]["message"], "record 200");
  EXPECT_TRUE(service_.bufferedRecords().empty());
  ASSERT_EQ(consoleLines().size(), 1U);
  EXPECT_NE(consoleLines().front().find("100"), std::string::npos) << consoleLines().front();
}

TEST_F(AppLoggingServiceTest, UnsupportedStopsTheDrainAndDiscardsTheRest) {
  initialize();
  logMany(250);
  service_.attachRelaySender(recordingSender({RelayLogSendResult::unsupported}));
  test::runUntilComplete(service_.flush());
  // One send only: unlike a permanent rejection, this answer also throws away the 150 records not
  // yet offered.
  EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{100}));
  EXPECT_TRUE(service_.bufferedRecords().empty());
}

TEST_F(AppLoggingServiceTest, OneDrainRunsAtATime) {
  initialize();
  logMany(150);
  // Left incomplete to hold the first drain open. Once it is completed, later calls get a future
  // from the same completer and so finish at once.
  platform::Completer<RelayLogSendResult> pending;
  int calls = 0;
  service_.attachRelaySender([&](Json) {
    ++calls;
    return pending.future();
  });
  Future<void> first = service_.flush();
  Future<void> second = service_.flush();
  // A hundred more would start a flush by themselves; with a send in flight neither they nor the
  // two flushes may call the sender again.
  logMany(100, "more ");
  EXPECT_EQ(calls, 1);
  pending.complete(RelayLogSendResult::success);
  test::runUntilComplete(first);
  test::runUntilComplete(second);
}

TEST_F(AppLoggingServiceTest, SetAppVersionFillsOnlyUnknownVersions) {
  test::runUntilComplete(service_.initialize("unknown"));
  service_.trackTrace("before", {}, Severity::information);
  service_.setAppVersion("");
  service_.setAppVersion("unknown");
  EXPECT_EQ(service_.bufferedRecords()[0]["app_version"], "unknown");
  service_.setAppVersion("2.0.0");
  service_.trackTrace("after", {}, Severity::information);
  // A later real version changes appVersion() but leaves records already stamped 2.0.0 alone.
  service_.setAppVersion("2.0.1");
  EXPECT_EQ(service_.bufferedRecords()[0]["app_version"], "2.0.0");
  EXPECT_EQ(service_.bufferedRecords()[1]["app_version"], "2.0.0");
  EXPECT_EQ(service_.appVersion(), "2.0.1");
}

TEST_F(AppLoggingServiceTest, ADetachedSenderLeavesRecordsBuffered) {
  initialize();
  service_.attachRelaySender(recordingSender({RelayLogSendResult::success}));
  service_.detachRelaySender();
  logMany(120);
  // flush() must complete even with no sender; the 120 records also pass the threshold of a
  // hundred without a send.
  test::runUntilComplete(service_.flush());
  EXPECT_TRUE(batches_.empty());
  EXPECT_EQ(service_.bufferedRecords().size(), 120U);
}

}  // namespace
}  // namespace tessarel
