/*
 * Exercises date changes, links and unlinks on a Gantt chart against a small in-memory issue
 * store. A call sends a PUT for one issue, and on success the new values are written into the
 * shared issue object the test already holds, so the checks look at that object and not at a
 * reloaded list. What the user would be told is drained from the controller into a list, and
 * failures are looked for in the buffered log as well. The fixture loads the issues before it
 * binds the controller and then clears the request record, so the tests see just their own
 * traffic.
 */
#include "hub/providers/gantt_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "hub/utils/gantt_edits.h"
#include "shared/src/models/line_item.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::gantt_controller_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";

// Project "p1": A waits for B, B for C; D waits for A and B. A PUT answers the stored issue with its dates set and
// its dependencies added or removed, or 500 while `failing`.
class GanttControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  GanttControllerTest() {
    // Fixes the zone before a local time is made. In March Auckland is 13 hours ahead of UTC, so
    // 09:00 on 6 March local is 20:00 on 5 March UTC; on another zone the expected request texts
    // would not match.
    setenv("TZ", "Pacific/Auckland", 1);
    tessarel::test::useTelemetryInThisTest();
    // Builds dependency entries with a name as well as an id, because the unlink message "Unlinked
    // from Task B" takes its name from such an entry.
    const auto waits = [](std::vector<std::string> ids) {
      Json list = Json::array();
      for (const std::string& id : ids) list.push_back({{"id", id}, {"name", "Task " + id}});
      return list;
    };
    listed = Json::array({{{"id", "A"}, {"name", "Task A"}, {"dependencyLineItems", waits({"B"})}},
                          {{"id", "B"}, {"name", "Task B"}, {"dependencyLineItems", waits({"C"})}},
                          {{"id", "C"}, {"name", "Task C"}, {"timeStart", "2026-03-04T20:00:00.000Z"}},
                          {{"id", "D"}, {"name", "Task D"}, {"dependencyLineItems", waits({"A", "B"})}}});
    // Serves the current state of the store, so a fetch after a PUT shows what that PUT changed.
    backend_.on("GET", kIssuesPath, [this](const FakeRequest&) {
      ++listFetches;
      return FakeResponse{.status = 200, .body = listed.dump()};
    });
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      // Tested before the store is touched, so a refused write leaves the listed issues as they
      // were.
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      const Json body = Json::parse(request.body);
      for (Json& stored : listed) {
        if (stored["id"] != id) continue;
        // Dependencies are added to the stored list, while other keys replace the stored value. A
        // link therefore sends just the new id: D with A and B plus a set of C ends as A, B, C.
        for (const auto& [key, value] : body["set"].items()) {
          if (key != "dependencyLineItems")
            stored[key] = value;
          else
            for (const Json& added : value) stored[key].push_back(added);
        }
        if (body.contains("remove")) {
          for (const Json& removed : body["remove"]["dependencyLineItems"]) {
            auto& list = stored["dependencyLineItems"];
            // Erasing gives back the position after the removed entry, so the loop steps forward
            // by itself in the other case only; stepping in both would skip an entry.
            for (auto at = list.begin(); at != list.end();) at = (*at)["id"] == removed["id"] ? list.erase(at) : at + 1;
          }
        }
        return FakeResponse{.status = 200, .body = stored.dump()};
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
    // Loaded before the controller is bound, so that the tests have issue objects to pass in.
    issues = tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
    // Takes the messages out on a notification and marks those meant for the error colour with a
    // suffix, so one string holds both the text and its colour.
    controller.emplace(container_, ganttControllerProvider("p1"), [this](GanttController& gantt) {
      for (const GanttController::Message& message : gantt.takeMessages()) {
        messages.push_back(message.text + (message.onErrorColour ? " (error colour)" : ""));
      }
    });
    // Drops the traffic of the setup, so the request and fetch counts start from zero in the test
    // body.
    backend_.clearRequests();
    listFetches = 0;
  }

  // Looks in the list loaded at setup and shares the object, so a change the controller makes to
  // an issue is visible here without a reload. The id has to be one of that list.
  std::shared_ptr<tessarel::LineItem> held(const std::string& id) const {
    return *std::ranges::find(issues, std::optional<std::string>(id), &tessarel::LineItem::id);
  }

  // Gives the issue id and the body of a PUT, as in "C {...}", and leaves out the GETs that a
  // reload adds.
  std::vector<std::string> puts() const {
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT")
        sent.push_back(request.path.substr(request.path.rfind('/') + 1) + " " + request.body);
    }
    return sent;
  }

  std::vector<std::string> dependencies(const std::string& id) const {
    std::vector<std::string> out;
    for (const auto& entry : held(id)->dependencyLineItems) out.push_back(entry->id.value_or(""));
    return out;
  }

  void settle() {
    // The invalidated issue list and schedule fetch again on the loop.
    tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
  }

  // The store behind the fake backend, apart from the issue objects the tests hold: a PUT changes
  // this one, the controller changes the other.
  Json listed;
  bool failing = false;
  int listFetches = 0;
  IssueNotifier::Issues issues;
  std::vector<std::string> messages;
  // Optional so that a test can end the controller while a write is still running.
  std::optional<test::BoundMember<GanttController>> controller;
};

TEST_F(GanttControllerTest, ADateChangeSendsUtcTextWritesTheIssueAndReloadsTheProject) {
  // No end date is given, and the expected body has no key for it: an absent date is left out and
  // not sent as a null.
  GanttDatePlan plan{DateTime::local(2026, 3, 6, 9), std::nullopt};
  tessarel::test::runUntilComplete((*controller)->saveDates(held("C"), plan));
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(C {"set":{"timeStart":"2026-03-05T20:00:00.000Z"}})"}));
  // Compares moments, so the stored time may be in local or UTC form.
  EXPECT_TRUE(held("C")->timeStart->isAtSameMomentAs(DateTime::utc(2026, 3, 5, 20)));
  settle();
  EXPECT_GE(listFetches, 1) << "the issues are fetched again";
  EXPECT_TRUE(messages.empty());
}

TEST_F(GanttControllerTest, AFailedDateChangeIsLoggedAndSaidOnTheErrorColourAndLeavesTheDates) {
  failing = true;
  tessarel::test::runUntilComplete((*controller)->saveDates(held("C"), {DateTime::local(2026, 3, 9), std::nullopt}));
  // Still the 20:00 UTC of 4 March from the setup, so the new date is not applied ahead of the
  // answer.
  EXPECT_TRUE(held("C")->timeStart->isAtSameMomentAs(DateTime::utc(2026, 3, 4, 20)));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Failed to update dates: ", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("(error colour)"), std::string::npos);
  // The log says "task dates" where the message says "dates", so the two texts are checked
  // separately.
  const auto& logged = tessarel::test::bufferedLogMessages();
  EXPECT_TRUE(
      std::ranges::any_of(logged, [](const std::string& m) { return m.starts_with("Failed to update task dates: "); }));
}

TEST_F(GanttControllerTest, ALinkIsSentOnTheTargetUnlessItExistsOrClosesALoop) {
  const struct {
    const char* source;
    const char* target;
    std::vector<std::string> sent;
    std::vector<std::string> said;
  } cases[] = {
      {"B", "A", {}, {"Already linked"}},
      {"A", "B", {}, {"Would create a cycle"}},
      {"A", "C", {}, {"Would create a cycle"}},
      {"A", "A", {}, {}},
      {"C", "D", {R"(D {"set":{"dependencyLineItems":[{"id":"C"}]}})"}, {"Linked Task C to Task D"}},
  };
  // The first four rows leave the dependencies alone, so they can share one chart. A already waits
  // for B; B waiting for A would close a loop directly; C waiting for A would close one through B,
  // as A waits for B and B for C. A bar dropped on itself is ignored without a message.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " onto " + c.target);
    backend_.clearRequests();
    messages.clear();
    // The issue list goes in along with the ids because a loop through other issues cannot be seen
    // from the target alone.
    tessarel::test::runUntilComplete((*controller)->link(issues, c.source, held(c.target)));
    EXPECT_EQ(puts(), c.sent);
    EXPECT_EQ(messages, c.said);
  }
  // The last row changed D in place, with C added after the dependencies it had.
  EXPECT_EQ(dependencies("D"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(GanttControllerTest, UnlinkingOneOrAllSendsRemoveFieldsAndCounts) {
  // D does not wait for Z, so the call ends with no request and, as the message list at the end
  // shows, without a word.
  tessarel::test::runUntilComplete((*controller)->unlink(held("D"), "Z"));
  EXPECT_TRUE(puts().empty()) << "no such dependency";
  tessarel::test::runUntilComplete((*controller)->unlink(held("A"), "B"));
  // The empty "set" is part of the request even when there is just something to remove.
  EXPECT_EQ(puts(), (std::vector<std::string>{R"(A {"set":{},"remove":{"dependencyLineItems":[{"id":"B"}]}})"}));
  EXPECT_TRUE(dependencies("A").empty());
  backend_.clearRequests();
  tessarel::test::runUntilComplete((*controller)->unlinkAll(held("D")));
  // Both dependencies go in a single PUT, and the message gives their number, 2.
  EXPECT_EQ(puts(),
            (std::vector<std::string>{R"(D {"set":{},"remove":{"dependencyLineItems":[{"id":"A"},{"id":"B"}]}})"}));
  EXPECT_TRUE(dependencies("D").empty());
  EXPECT_EQ(messages, (std::vector<std::string>{"Unlinked from Task B", "Removed 2 links"}));
}

TEST_F(GanttControllerTest, FailedLinksSayWhichStepFailedAndChangeNothing) {
  failing = true;
  tessarel::test::runUntilComplete((*controller)->link(issues, "C", held("D")));
  tessarel::test::runUntilComplete((*controller)->unlink(held("A"), "B"));
  tessarel::test::runUntilComplete((*controller)->unlinkAll(held("D")));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].rfind("Failed to link: ", 0), 0u) << messages[0];
  EXPECT_EQ(messages[1].rfind("Failed to unlink: ", 0), 0u) << messages[1];
  EXPECT_EQ(messages[2].rfind("Failed to remove: ", 0), 0u) << messages[2];
  // The refused writes leave the held issues as they were, so the chart would still draw the links
  // the server has.
  EXPECT_EQ(dependencies("A"), (std::vector<std::string>{"B"}));
  EXPECT_EQ(dependencies("D"), (std::vector<std::string>{"A", "B"}));
  const auto& logged = tessarel::test::bufferedLogMessages();
  // The log wording differs for the three steps, and also from the messages checked above.
  for (const char* prefix :
       {"Failed to link tasks: ", "Failed to remove dependency: ", "Failed to remove dependencies: "}) {
    EXPECT_TRUE(std::ranges::any_of(logged, [&](const std::string& m) { return m.starts_with(prefix); })) << prefix;
  }
}

TEST_F(GanttControllerTest, OneBarsDatesAreSavedAtATimeAndTheBarIsKnownWhileTheyAre) {
  tessarel::test::FakeHold hold;
  // Takes over from the fixture's PUT handler and holds its answer, which keeps the first save
  // open as long as the test needs.
  backend_.onPrefix("PUT", "/go-api/pm/projects/p1/issues/", [&hold](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = R"({"id": "C"})", .hold = hold};
  });
  auto saving = (*controller)->saveDates(held("C"), {DateTime::local(2026, 3, 9), std::nullopt});
  // Known as soon as the call returns, before the loop has turned, so the bar can be marked at
  // once.
  EXPECT_EQ((*controller)->savingId(), "C");
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  // Completes while the first save is still held, so the second call gives up its turn without
  // sending and is not queued behind the first.
  tessarel::test::runUntilComplete((*controller)->saveDates(held("D"), {DateTime::local(2026, 3, 9), std::nullopt}));
  EXPECT_EQ(puts().size(), 1u) << "a second bar waits for the first";
  hold.release();
  tessarel::test::runUntilComplete(std::move(saving));
  // Cleared once the save ends, which lets a bar be saved again.
  EXPECT_EQ((*controller)->savingId(), std::nullopt);
}

TEST_F(GanttControllerTest, AWriteThatEndsAfterTheTabWentIsLoggedButSaidNowhere) {
  failing = true;
  auto saving = (*controller)->saveDates(held("C"), {DateTime::local(2026, 3, 9), std::nullopt});
  // Ends the controller before the loop has delivered the answer, so the write has to finish
  // without it: the log line is still due, but there is nobody to take a message.
  controller.reset();
  tessarel::test::runUntilComplete(std::move(saving));
  EXPECT_TRUE(messages.empty());
  const auto& logged = tessarel::test::bufferedLogMessages();
  EXPECT_TRUE(
      std::ranges::any_of(logged, [](const std::string& m) { return m.starts_with("Failed to update task dates: "); }));
}

}  // namespace
}  // namespace cadix::gantt_controller_test
