/*
 * Runs the log relay against a fake backend on virtual time and checks when buffered records are
 * posted, kept or dropped. A test signs a user in or out through the fake auth controller, logs
 * through the ordinary logging calls and then runs the main loop. It judges the outcome by the
 * requests the backend saw, by whether telemetry has a relay sender attached, and by what is left
 * in the buffer. Signing in attaches the sender; signing out or a gateway's 404 page detaches it,
 * and records logged meanwhile wait in the buffer.
 */
#include "shared/src/telemetry/frontend_log_relay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kLogsPath = "/go-api/logs/frontend";

class FrontendLogRelayTest : public testing::Test {
 protected:
  // The address is overridden before the provider is listened to, so that nothing started by the
  // listening can pick up another one.
  FrontendLogRelayTest() : scoped_(clock_) {
    Config::overrideRestBaseUrl(backend_.baseUrl());
    test::useTelemetryInThisTest("1.0.0");
    // As at start-up: the relay is listened to for the container's whole life.
    listening_ = container_.listen(frontendLogRelayProvider, [](const std::monostate*, const std::monostate&) {});
  }
  // The override is static and would otherwise carry over into the next test of the process.
  ~FrontendLogRelayTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  static AppLoggingService& telemetry() { return AppLoggingService::instance(); }
  test::FakeAuthController& auth() { return container_.notifier(test::fakeAuthControllerProvider); }

  // Runs the loop through `seconds` of virtual time, letting every flush and retry that falls inside happen.
  void runFor(int seconds) {
    // Time must move only through the steps below; automatic advance is restored at the end for
    // the waits that follow. For 12 seconds the loop takes 120 steps of 100 ms.
    clock_.setAutoAdvance(false);
    for (int i = 0; i < seconds * 10; ++i) {
      // Pending work is drained before each step, so a callback runs near the time it was due and
      // not after several steps at once.
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      clock_.advance(100ms);
    }
    // The last advance may have made timers due that no further pass of the loop would run.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    clock_.setAutoAdvance(true);
  }

  // Counts requests, not records: one post can carry a batch of 100.
  std::size_t posts() const { return backend_.requestCount("POST", kLogsPath); }

  // The messages of every record the backend received, in order.
  std::vector<std::string> postedMessages() const {
    // Each request body is a JSON array of records, flattened here so that tests need not know how
    // records were split into batches.
    std::vector<std::string> messages;
    for (const auto& request : backend_.requests()) {
      if (request.path != kLogsPath) continue;
      for (const auto& record : Json::parse(request.body)) messages.push_back(record["message"].get<std::string>());
    }
    return messages;
  }

  // Members are destroyed in reverse order: the subscription and the container go first, while the
  // backend and the clock they may use still exist. The clock also has to precede scoped_, which
  // is constructed from it.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::ScopedFakeAuthSeam seam_;
  test::FakeBackend backend_;
  platform::ProviderContainer container_;
  platform::ProviderSubscription listening_;
};

TEST_F(FrontendLogRelayTest, NothingIsPostedWhileSignedOutAndTheBufferGoesAtOnceAfterSignIn) {
  // The backend would accept a post, so the zero below comes from being signed out and not from a
  // refused request.
  backend_.respond("POST", kLogsPath, 200, "");
  logInfo("[Test] one");
  logWarning("[Test] two");
  runFor(12);
  EXPECT_EQ(posts(), 0U);
  EXPECT_FALSE(telemetry().hasRelaySender());
  EXPECT_EQ(telemetry().bufferedRecords().size(), 2U);

  auth().signIn("user-a");
  ASSERT_TRUE(test::runLoopUntil([&] { return posts() == 1; }));
  EXPECT_EQ(postedMessages(), std::vector<std::string>({"[Test] one", "[Test] two"}));
  const FakeRequest& post = backend_.requests().back();
  EXPECT_EQ(post.headers.get("Authorization"), "Bearer " + test::FakeAuthController::tokenFor("user-a", 0));
  EXPECT_EQ(post.headers.get("Content-Type"), "application/json");
  EXPECT_TRUE(auth().calls.back().quiet);
  // The request is counted before its answer has been handled, so the emptying of the buffer needs
  // a wait of its own.
  EXPECT_TRUE(test::runLoopUntil([&] { return telemetry().bufferedRecords().empty(); }));
}

TEST_F(FrontendLogRelayTest, AGatewayNotFoundStopsPostingUntilTheClientChanges) {
  // The HTML page is what matters: a plain-text 404 is retried, as the next test shows, while this
  // one detaches the sender.
  backend_.respond("POST", kLogsPath, 404, "<h1>V1 API - Unified API Gateway</h1>", "text/html");
  auth().signIn("user-a");
  logInfo("[Test] first");
  ASSERT_TRUE(test::runLoopUntil([&] { return posts() == 1; }));
  EXPECT_TRUE(test::runLoopUntil([&] { return !telemetry().hasRelaySender(); }));
  logInfo("[Test] second");
  runFor(12);
  EXPECT_EQ(posts(), 1U);

  // Has to be in place before the sign-in, which sends the buffer at once.
  backend_.respond("POST", kLogsPath, 200, "");
  auth().signIn("user-b");
  ASSERT_TRUE(test::runLoopUntil([&] { return posts() == 2; }));
  EXPECT_EQ(postedMessages().back(), "[Test] second");
}

TEST_F(FrontendLogRelayTest, OtherNotFoundAnswersAndAnswersSlowerThanFifteenSecondsAreRetried) {
  struct Case {
    const char* name;
    FakeResponse failing;
  };
  // The held answer has a success status, so only its delay can make the relay try again.
  const std::vector<Case> cases = {
      {"plain 404", FakeResponse{.status = 404, .body = "not found", .contentType = "text/plain"}},
      {"slow answer", FakeResponse{.status = 200, .hold = test::FakeHold()}},
  };
  auth().signIn("user-a");
  for (const auto& row : cases) {
    // Resets the count, so that two posts below mean a first attempt and a retry within this row.
    backend_.clearRequests();
    const FakeResponse failing = row.failing;
    backend_.on("POST", kLogsPath, [failing](const FakeRequest&) { return failing; });
    logInfo(std::string("[Test] ") + row.name);
    EXPECT_TRUE(test::runLoopUntil([&] { return posts() >= 2; })) << row.name;
    EXPECT_TRUE(telemetry().hasRelaySender()) << row.name;
    // Lets the same records through at last, so the next row starts with an empty buffer.
    backend_.respond("POST", kLogsPath, 200, "");
    EXPECT_TRUE(test::runLoopUntil([&] { return telemetry().bufferedRecords().empty(); }, 10s)) << row.name;
  }
}

TEST_F(FrontendLogRelayTest, ATooLargeAnswerDropsThatBatchOnly) {
  // Shared with the handler, which is stored in the backend and outlives this scope. The first
  // post gets 413, later ones 200.
  auto answered = std::make_shared<int>(0);
  backend_.on("POST", kLogsPath,
              [answered](const FakeRequest&) { return FakeResponse{.status = ++*answered == 1 ? 413U : 200U}; });
  // 99 records wait before the sign-in and 51 follow it, 150 in all, which makes batches of 100
  // and 50. Records 0 to 99 go with the refused batch, so the second must start at record 100.
  for (int i = 0; i < 99; ++i) logInfo("[Test] record " + std::to_string(i));
  auth().signIn("user-a");
  for (int i = 99; i < 150; ++i) logInfo("[Test] record " + std::to_string(i));
  ASSERT_TRUE(test::runLoopUntil([&] { return posts() == 2 && telemetry().bufferedRecords().empty(); }));
  const auto& requests = backend_.requests();
  EXPECT_EQ(Json::parse(requests[0].body).size(), 100U);
  const Json second = Json::parse(requests[1].body);
  EXPECT_EQ(second.size(), 50U);
  EXPECT_EQ(second.front()["message"], "[Test] record 100");
}

TEST_F(FrontendLogRelayTest, SigningOutDetachesTheSenderAndLaterRecordsAreBuffered) {
  backend_.respond("POST", kLogsPath, 200, "");
  auth().signIn("user-a");
  // Without this wait the check for a detached sender could pass before one was ever attached.
  ASSERT_TRUE(test::runLoopUntil([&] { return telemetry().hasRelaySender(); }));
  auth().signOut();
  EXPECT_TRUE(test::runLoopUntil([&] { return !telemetry().hasRelaySender(); }));
  logInfo("[Test] after sign-out");
  runFor(12);
  EXPECT_EQ(posts(), 0U);
  EXPECT_EQ(telemetry().bufferedRecords().back()["message"], "[Test] after sign-out");
}

}  // namespace
}  // namespace tessarel
