/*
 * Drives the timer with a test clock and a fake issue server, and judges it mainly by the PUT
 * requests it sends. Starting, stopping, resetting and the periodic save become bodies with a
 * "set" and sometimes a "remove" part, which the fixture applies to its stored issues. The tests
 * move time with advance() and then run the main loop, so that the writes begun by the clock can
 * finish. Duration formatting is tested apart, without the fixture.
 */
#include "hub/services/timer_notifier.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/services/timer_service.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix {
namespace {

using tessarel::Json;
using tessarel::LineItem;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// With no spent value the timeSpent key is left out altogether, which differs from sending 0 and
// gives an issue with no saved time.
std::shared_ptr<LineItem> issueOf(const std::string& id, const char* status, std::optional<double> spent) {
  Json json = {{"id", id}, {"status", status}};
  if (spent) json["timeSpent"] = *spent;
  return std::make_shared<LineItem>(LineItem::fromJson(json));
}

// The server keeps each issue as the writes leave it and answers the whole issue; the test reads the bodies sent.
class TimerNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  TimerNotifierTest() {
    backend_.onPrefix("PUT", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      // The path here is already decoded, so the id "b/1" arrives whole; rawPath keeps its slash
      // as %2F.
      const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
      const Json body = Json::parse(request.body);
      // The first write to an issue creates its entry, so no test has to fill the server
      // beforehand.
      Json& stored = server[id];
      stored["id"] = id;
      // Removals come before the set part, so a key named in both would end up with its new value.
      if (body.contains("remove")) {
        for (const auto& [key, value] : body["remove"].items()) stored.erase(key);
      }
      if (body.contains("set")) stored.update(body["set"]);
      // Refuses only a body that sets timeSpent and nothing else, which is the form of the
      // periodic save. Start and stop also send isTimerRunning, so they still get a 200.
      if (failSaves && body["set"].size() == 1 && body["set"].contains("timeSpent")) {
        return FakeResponse{.status = 409, .body = "{}"};
      }
      return FakeResponse{.status = 200, .body = stored.dump()};
    });
    backend_.onPrefix("GET", "/go-api/pm/issues/", [](const FakeRequest& request) {
      // 18 is the length of "/go-api/pm/issues/", which leaves just the id. This answer does not
      // draw on the issues kept in server.
      return FakeResponse{.status = 200, .body = Json{{"id", request.path.substr(18)}}.dump()};
    });
  }

  TimerNotifier& timer() { return container_.notifier(timerProvider); }
  const TimerState& state() { return container_.read(timerProvider); }
  void advance(int seconds) { clock_.advance(std::chrono::seconds(seconds)); }
  // "<id> <body>" of each PUT, with a sent timeStart shown as "T".
  std::vector<std::string> puts() const {
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method != "PUT") continue;
      Json body = Json::parse(request.body);
      // Masking the start time lets a test compare whole bodies as text without knowing the
      // moment; that the field was sent still shows.
      if (body.contains("set") && body["set"].contains("timeStart")) body["set"]["timeStart"] = "T";
      if (body.contains("remove") && body["remove"].contains("timeStart")) body["remove"]["timeStart"] = "T";
      sent.push_back(request.path.substr(std::string("/go-api/pm/issues/").size()) + " " + body.dump());
    }
    return sent;
  }

  std::map<std::string, Json> server;
  bool failSaves = false;
};

TEST_F(TimerNotifierTest, StartingAnotherIssueStopsAndSavesTheRunningOneFirst) {
  const auto a = issueOf("a", "IN_PROGRESS", 10.0);
  const auto b = issueOf("b/1", "NOT_STARTED", std::nullopt);
  tessarel::test::runUntilComplete(timer().start(a));
  advance(5);
  // 10.0 seconds saved earlier plus 5 counted ones.
  EXPECT_EQ(state().totalSeconds(), 15.0);
  tessarel::test::runUntilComplete(timer().start(b));
  // Starting the issue that is already running adds no request, so the list below holds one start
  // for b/1.
  tessarel::test::runUntilComplete(timer().start(b));
  // The stop of a, with its 15.0 seconds, has to reach the server before the start of b/1. Only
  // b/1 gets a status write, because a was already IN_PROGRESS.
  EXPECT_EQ(puts(), (std::vector<std::string>{
                        R"(a {"set":{"isTimerRunning":true,"timeStart":"T"}})",
                        R"(a {"set":{"isTimerRunning":false,"timeSpent":15.0}})",
                        R"(b/1 {"set":{"isTimerRunning":true,"timeStart":"T"}})",
                        R"(b/1 {"set":{"status":"IN_PROGRESS"}})",
                    }));
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/pm/issues/b%2F1");
  EXPECT_EQ(state(), (TimerState{"b/1", 0, 0.0}));
  EXPECT_EQ(b->status, tessarel::ProcessingStatus::inProgress);
  // The caller's own objects are updated as well, not just the server's copies.
  EXPECT_EQ(a->isTimerRunning, false);
}

TEST_F(TimerNotifierTest, ATimerWriteWaitsBehindTheIssuesOtherWrites) {
  const auto a = issueOf("a", "IN_PROGRESS", 10.0);
  tessarel::test::runUntilComplete(timer().start(a));
  // The queued edit stays unfinished until this completer is completed, which holds the queue of
  // issue a for as long as the test wants.
  const tessarel::platform::Completer<void> edit;
  tessarel::platform::Future<void> editing =
      container_.read(issueWriteQueueProvider)->run("a", [edit] { return edit.future(); });
  tessarel::platform::Future<void> stopping = timer().stop(a);
  // Running the loop until idle gives the stop its chance to be sent too early; the one PUT
  // counted next is the start's.
  tessarel::test::runUntilIdle();
  EXPECT_EQ(puts().size(), 1u) << "the stop waits while an edit of the issue runs";
  edit.complete();
  tessarel::test::runUntilComplete(editing);
  tessarel::test::runUntilComplete(stopping);
  EXPECT_EQ(puts().back(), R"(a {"set":{"isTimerRunning":false,"timeSpent":10.0}})");
}

TEST_F(TimerNotifierTest, TheSaveEverySixtySecondsSendsTheBasePlusTheCountedSeconds) {
  // A BACKLOG issue gets no status write when started, unlike a NOT_STARTED one.
  const auto a = issueOf("a", "BACKLOG", 100.5);
  tessarel::test::runUntilComplete(timer().start(a));
  advance(60);
  // One second past the save changes the state to 100.5 + 61 = 161.5 but sends nothing. The next
  // 59 seconds reach 120, where the second save sends 220.5.
  advance(1);
  EXPECT_EQ(state().totalSeconds(), 161.5);
  advance(59);
  // The clock starts these saves and the test holds no future for them, so it runs the loop until
  // nothing is pending.
  tessarel::test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(a {"set":{"isTimerRunning":true,"timeStart":"T"}})",
                                              R"(a {"set":{"timeSpent":160.5}})", R"(a {"set":{"timeSpent":220.5}})"}));
}

TEST_F(TimerNotifierTest, AFailedSaveIsLoggedAndTheTimerRunsOn) {
  const auto a = issueOf("a", "IN_PROGRESS", std::nullopt);
  tessarel::test::runUntilComplete(timer().start(a));
  failSaves = true;
  advance(120);
  tessarel::test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(state().elapsedSeconds, 120);
  // The start and the two refused saves, at 60 and 120 seconds, make three: a refusal does not
  // cancel the next save.
  EXPECT_EQ(puts().size(), 3u);
}

TEST_F(TimerNotifierTest, StopRefetchesIssueDetailsAndResetZeroesWithoutSaving) {
  using Detail = tessarel::platform::AsyncValue<std::shared_ptr<LineItem>>;
  // The running issue's detail is on screen, and another issue's beside it.
  auto watching = container_.listen(issueDetailProvider("a"), [](const Detail*, const Detail&) {});
  auto other = container_.listen(issueDetailProvider("x"), [](const Detail*, const Detail&) {});
  // Both first reads have to finish before the requests are cleared below, or their GETs could be
  // counted as refetches.
  tessarel::test::runLoopUntil([this] {
    return !container_.read(issueDetailProvider("a")).isLoading() &&
           !container_.read(issueDetailProvider("x")).isLoading();
  });
  const auto a = issueOf("a", "IN_PROGRESS", 5.0);
  tessarel::test::runUntilComplete(timer().start(a));
  advance(3);
  backend_.clearRequests();
  // A stop counts only for the running issue, so the timer for a goes on and its own stop later
  // sends 5.0 + 3 = 8.0.
  tessarel::test::runUntilComplete(timer().stop(issueOf("other", "IN_PROGRESS", std::nullopt)));
  EXPECT_TRUE(backend_.requests().empty()) << "stopping an issue that is not running does nothing";
  tessarel::test::runUntilComplete(timer().stop(a));
  tessarel::test::runLoopUntil([this] { return !container_.read(issueDetailProvider("a")).isLoading(); });
  tessarel::test::runUntilIdle();
  EXPECT_EQ(puts(), std::vector<std::string>{R"(a {"set":{"isTimerRunning":false,"timeSpent":8.0}})"});
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/pm/issues/a"), 1u) << "the stopped issue's detail is read again";
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/pm/issues/x"), 0u) << "another issue's detail is not";

  tessarel::test::runUntilComplete(timer().start(a));
  advance(30);
  // A known start time lets the removed value be checked exactly, since a reset sends the old
  // value along with the key.
  a->timeStart = tessarel::DateTime::utc(2025, 3, 1);
  backend_.clearRequests();
  tessarel::test::runUntilComplete(timer().reset(a));
  EXPECT_EQ(state(), TimerState{});
  // Two more save periods pass to show that a reset timer no longer saves.
  advance(120);
  // Fields are compared in the order they were sent, with "set" ahead of "remove", so reordering
  // them in the request breaks this match. The 30 counted seconds and the 8.0 saved ones are both
  // dropped.
  EXPECT_EQ(puts(), std::vector<std::string>{
                        R"(a {"set":{"isTimerRunning":false,"timeSpent":0.0},"remove":{"timeStart":"T"}})"});
  EXPECT_EQ(Json::parse(backend_.requests().back().body)["remove"]["timeStart"], "2025-03-01T00:00:00.000Z");
}

TEST(FormatDurationTest, HoursAreNotWrappedAtADay) {
  // 90000 seconds is 25 hours and must not turn into 01:00:00; 360000 shows the hours growing to
  // three digits.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "00:00:00"}, {3661, "01:01:01"}, {90000, "25:00:00"}, {360000, "100:00:00"}, {59, "00:00:59"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatDuration(seconds), text) << seconds;
}

}  // namespace
}  // namespace cadix
