/*
 * Provides the fake backend for the schedule tests: a small set of overlapping tasks, a programme
 * calculation and task updates that change the stored list. The handlers read the public-looking
 * fields of the fixture at each request, so a test steers replies, failures and delays by setting
 * them. Accepted updates show up in later reads of the list.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "platform/state/provider_container.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::schedule_test {

using tessarel::Json;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kIssuesPath = "/go-api/pm/projects/prj-3001/issues";
constexpr const char* kSchedulePath = "/go-api/pm/projects/prj-3001/schedule";

// Priya Nair's open tasks A (2–4 Mar 2026), B (3–5 Mar) and C (4 Mar) in Auckland, daylight time (+13).
inline Json scheduleTasks() {
  const Json priya = {{"id", "user-colleague"},
                      {"firstName", "Priya"},
                      {"lastName", "Nair"},
                      {"email", "priya@harbourline.example.com"}};
  return Json::array({
      {{"id", "A"},
       {"name", "A"},
       {"status", "IN_PROGRESS"},
       {"timeStart", "2026-03-01T19:00:00.000Z"},
       {"timeEnd", "2026-03-04T04:00:00.000Z"},
       {"assignedUser", Json::array({priya})}},
      {{"id", "B"},
       {"name", "B"},
       {"status", "NOT_STARTED"},
       {"timeStart", "2026-03-02T19:00:00.000Z"},
       {"timeEnd", "2026-03-05T04:00:00.000Z"},
       {"assignedUser", Json::array({priya})}},
      {{"id", "C"},
       {"name", "C"},
       {"status", "BACKLOG"},
       {"timeStart", "2026-03-03T19:00:00.000Z"},
       {"timeEnd", "2026-03-03T23:00:00.000Z"},
       {"assignedUser", Json::array({priya})}},
  });
}

// prj-3001 on the fake backend: its task list (tasks, or a failure with listStatus), its programme calculation and
// the task PUTs, which merge "set" into the stored task and answer it, or fail with putStatus.
class ScheduleBackendTest : public tessarel::test::SignedInBackendTest {
 protected:
  // The setup sits in the constructor, so a derived fixture can override SetUp() without having to
  // call this class.
  ScheduleBackendTest() {
    setenv("TZ", "Pacific/Auckland", 1);
    tessarel::test::useTelemetryInThisTest();
    backend_.on("GET", kIssuesPath, [this](const FakeRequest&) {
      if (listStatus != 200) return FakeResponse{.status = listStatus, .body = R"({"message": "list down"})"};
      return FakeResponse{.status = 200, .body = tasks.dump()};
    });
    backend_.on("GET", kSchedulePath, [this](const FakeRequest&) {
      // Counted before the status check, so failed requests are included.
      ++scheduleGets;
      if (scheduleStatus != 200) return FakeResponse{.status = scheduleStatus, .body = R"({"message": "no datum"})"};
      return FakeResponse{.status = 200, .body = schedule.dump()};
    });
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      // The task id is what follows the last slash: a path ending in "/issues/B" gives "B".
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      // Recorded before the outcome is decided, so puts also holds updates that are refused or
      // name an unknown task.
      puts.push_back({id, Json::parse(request.body)});
      if (putStatus != 200)
        return FakeResponse{.status = putStatus, .body = R"({"message": "dates locked"})", .hold = putHold};
      // Iterates by reference, so the merge changes tasks itself. Fields not named in "set" keep
      // their values.
      for (Json& task : tasks) {
        if (task["id"] != id) continue;
        for (const auto& [field, value] : puts.back().body["set"].items()) task[field] = value;
        return FakeResponse{.status = 200, .body = task.dump(), .hold = putHold};
      }
      return FakeResponse{.status = 404, .body = R"({"message": "no task"})"};
    });
  }

  void loadTasks() { (void)tessarel::test::runUntilComplete(container_.future(issueProvider("prj-3001"))); }

  struct Put {
    std::string id;
    Json body;
  };

  Json tasks = scheduleTasks();
  // Yields the strip's figures: five working days, four critical activities and a baseline on
  // three of five. The finish at 05:00 UTC is 18:00 on the same day in Auckland.
  Json schedule = {{"forecastFinish", "2026-03-20T05:00:00.000Z"},
                   {"calendar", {{"workingDays", {1, 2, 3, 4, 5}}}},
                   {"criticalPath", {"A", "B", "C", "D"}},
                   {"activities",
                    {{{"id", "A"}, {"baselineStart", "2026-03-01T19:00:00.000Z"}},
                     {{"id", "B"}, {"baselineStart", "2026-03-02T19:00:00.000Z"}},
                     {{"id", "C"}, {"baselineStart", "2026-03-03T19:00:00.000Z"}},
                     {{"id", "D"}},
                     {{"id", "E"}}}}};
  int listStatus = 200;
  int scheduleStatus = 200;
  int putStatus = 200;
  int scheduleGets = 0;
  // When empty, a PUT is answered without a hold; set it to keep the reply back until the test
  // releases it.
  std::optional<FakeHold> putHold;
  std::vector<Put> puts;
};

}  // namespace cadix::schedule_test
