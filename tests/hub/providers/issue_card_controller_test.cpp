/*
 * Checks the edits made on an issue card: each goes out as a PUT holding just the difference,
 * shows in the project's list at once and is taken back when the write fails. The fake backend
 * applies set and remove to its stored issue and answers with the result, so later edits build on
 * earlier ones. The constructor loads the list and keeps the first record of the task in issue,
 * while current() looks up the record the provider holds now. Tests compare the two to tell a
 * replaced record from one changed in place.
 */
#include "hub/providers/issue_card_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/civil_date.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::issue_card_controller_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;
using tessarel::LineItemType;
using tessarel::ProcessingStatus;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using Users = IssueCardController::Users;

constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";

// An id is enough for a person here, because assignees are compared and sent by id.
std::shared_ptr<tessarel::User> user(const std::string& id) { return std::make_shared<tessarel::User>(id); }

// Project "p1" with a STORY parent "S" and its TASK "t" (priority HIGH, assigned to u1 and u2); a PUT answers the
// stored issue with the change applied, or 500 while `failing`.
class IssueCardControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  IssueCardControllerTest() {
    // The order matters: the PUT handler writes to entry 1 and the constructor takes its issue
    // from the same position, so the task has to stay second.
    listed = Json::array({{{"id", "S"}, {"name", "Story"}, {"lineItemType", "STORY"}},
                          {{"id", "t"},
                           {"name", "Task"},
                           {"lineItemType", "TASK"},
                           {"status", "BACKLOG"},
                           {"priority", "HIGH"},
                           {"parentLineItem", {{"id", "S"}}},
                           {"assignedUser", Json::array({{{"id", "u1"}}, {{"id", "u2"}}})}}});
    backend_.on("GET", kIssuesPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      // A reference into the stored list and not a copy, so an applied change is still there for
      // the next PUT.
      Json& stored = listed[1];
      const Json body = Json::parse(request.body);
      // Assignees are added and removed by id; every other member is replaced or dropped.
      const auto without = [](const Json& people, const Json& gone) {
        Json kept = Json::array();
        for (const Json& person : people) {
          // People are matched by id alone, so a removal does not have to repeat the other members
          // of a stored person.
          if (std::ranges::none_of(gone, [&person](const Json& g) { return g["id"] == person["id"]; }))
            kept.push_back(person);
        }
        return kept;
      };
      // A body may lack either member; the empty default then makes its loop do nothing.
      const Json removed = body.value("remove", Json::object());
      const Json set = body.value("set", Json::object());
      // Removals come before additions, so a person named in both ends up assigned. For other
      // members the value is ignored: {"priority":"HIGH"} and {"timeEnd":true} both just drop the
      // key.
      for (const auto& [key, value] : removed.items()) {
        if (key == "assignedUser") {
          stored[key] = without(stored[key], value);
        } else {
          stored.erase(key);
        }
      }
      for (const auto& [key, value] : set.items()) {
        if (key == "assignedUser") {
          // New people go behind those already there, which keeps the stored order that a later
          // removal is compared against.
          for (const Json& person : value) stored[key].push_back(person);
        } else {
          stored[key] = value;
        }
      }
      return FakeResponse{.status = 200, .body = stored.dump()};
    });
    const auto issues = tessarel::test::runUntilComplete(container_.future(issueProvider("p1")));
    // The record as first loaded. Tests hold on to it to see whether an edit replaces it or writes
    // into it.
    issue = issues.at(1);
    // Forgets the loading request, so that the requests seen by a test are its own.
    backend_.clearRequests();
  }

  // The failures the card shown would toast.
  std::vector<std::string> toasts() {
    // Messages collect in shown, so a later call returns the earlier ones as well.
    for (const ControllerNotice& notice : controller->takeNotices()) shown.push_back(notice.text);
    return shown;
  }

  // The record of "t" the project's tasks hold now: what every card shows.
  IssueCardController::Issue current() {
    // Relies on the list loaded by the constructor; the value is used without a check.
    for (const auto& entry : *container_.read(issueProvider("p1")).value()) {
      if (entry->id == "t") return entry;
    }
    return nullptr;
  }

  // The PUT bodies sent.
  std::vector<std::string> puts() const {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") bodies.push_back(request.body);
    }
    return bodies;
  }

  Json listed;
  bool failing = false;
  IssueCardController::Issue issue;
  std::vector<std::string> shown;
  test::BoundMember<IssueCardController> controller{container_,
                                                    issueCardControllerProvider(ProjectIssueKey{"p1", "t"})};
};

TEST_F(IssueCardControllerTest, EachChoiceSendsItsOwnUpdateAndAnUnchangedOneNothing) {
  using Edit = std::function<tessarel::platform::Future<void>(IssueCardController&, const IssueCardController::Issue&)>;
  // The cases run in this order on one issue, and each starts from what the one before has left.
  // An empty sent means that no PUT may go out.
  const struct {
    const char* label;
    Edit edit;
    std::vector<std::string> sent;
  } cases[] = {
      {"the same status", [](auto& c, const auto& i) { return c.setStatus(i, ProcessingStatus::backlog); }, {}},
      {"a status",
       [](auto& c, const auto& i) { return c.setStatus(i, ProcessingStatus::succeeded); },
       {R"({"set":{"status":"SUCCEEDED"}})"}},
      {"the same priority", [](auto& c, const auto& i) { return c.setPriority(i, "HIGH"); }, {}},
      {"a cleared HIGH priority",
       [](auto& c, const auto& i) { return c.setPriority(i, std::nullopt); },
       {R"({"set":{},"remove":{"priority":"HIGH"}})"}},
      {"a priority once cleared",
       [](auto& c, const auto& i) { return c.setPriority(i, "LOW"); },
       {R"({"set":{"priority":"LOW"}})"}},
      {"the same type", [](auto& c, const auto& i) { return c.setType(i, LineItemType::fromString("TASK")); }, {}},
      {"a type",
       [](auto& c, const auto& i) { return c.setType(i, LineItemType::fromString("BUG")); },
       {R"({"set":{"lineItemType":"BUG"}})"}},
      {"the same people reordered",
       [](auto& c, const auto& i) {
         // The same two ids in another order are no change.
         return c.setAssignees(i, Users{user("u2"), user("u1")});
       },
       {}},
      {"an addition alone",
       [](auto& c, const auto& i) {
         // With u1 and u2 already stored, u3 is the only difference and the only id sent. The next
         // case then starts from three people and removes two.
         return c.setAssignees(i, Users{user("u2"), user("u1"), user("u3")});
       },
       {R"({"set":{"assignedUser":[{"id":"u3"}]}})"}},
      {"a removal alone",
       [](auto& c, const auto& i) { return c.setAssignees(i, Users{user("u3")}); },
       {R"({"set":{},"remove":{"assignedUser":[{"id":"u1"},{"id":"u2"}]}})"}},  // in the stored order
      {"no date change",
       [](auto& c, const auto& i) {
         // With nothing to set and nothing to remove there is no write at all.
         return c.saveDates(i, Json::object(), Json::object(), std::nullopt, std::nullopt);
       },
       {}},
      {"a due date",
       [](auto& c, const auto& i) {
         // The text in the first object reaches the body unchanged, and a body without removals
         // has no remove member.
         return c.saveDates(i, Json{{"timeEnd", "2026-05-01T00:00:00.000Z"}}, Json::object(), std::nullopt,
                            DateTime::utc(2026, 5, 1));
       },
       {R"({"set":{"timeEnd":"2026-05-01T00:00:00.000Z"}})"}},
      {"a cleared due date",
       [](auto& c, const auto& i) {
         // A removal still carries an empty set beside it.
         return c.saveDates(i, Json::object(), Json{{"timeEnd", true}}, std::nullopt, std::nullopt);
       },
       {R"({"set":{},"remove":{"timeEnd":true}})"}},
  };
  for (const auto& c : cases) {
    backend_.clearRequests();
    // The record is looked up again for each case. With the one first loaded, setting LOW would be
    // compared with HIGH although the priority has just been cleared.
    tessarel::test::runUntilComplete(c.edit(*controller, current()));
    EXPECT_EQ(puts(), c.sent) << c.label;
  }
  EXPECT_EQ(current()->status, ProcessingStatus::succeeded);
  EXPECT_EQ(current()->lineItemType, "BUG");
  EXPECT_EQ(issue->status, ProcessingStatus::backlog) << "the record first shown is never changed in place";
  EXPECT_TRUE(toasts().empty());
}

TEST_F(IssueCardControllerTest, AFailedEditPutsTheOldValueBackAndSaysWhy) {
  failing = true;
  // The future is kept, so that the list can be looked at before the refusal arrives.
  auto saving = controller->setStatus(issue, ProcessingStatus::succeeded);
  EXPECT_EQ(current()->status, ProcessingStatus::succeeded) << "shown at once";
  tessarel::test::runUntilComplete(std::move(saving));
  EXPECT_EQ(current()->status, ProcessingStatus::backlog);
  // Read before the second failing edit, whose message would otherwise be collected too.
  const std::vector<std::string> said = toasts();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("Failed to update task: ", 0), 0u) << said[0];
  EXPECT_GT(said[0].size(), std::string("Failed to update task: ").size());

  // Clearing is taken back as well: the old HIGH returns instead of an empty priority.
  tessarel::test::runUntilComplete(controller->setPriority(current(), std::nullopt));
  EXPECT_EQ(current()->priority, "HIGH");
}

TEST_F(IssueCardControllerTest, PostponingAnIssueDueInThreeDaysByAWeekGivesTenDaysFromToday) {
  // Today comes from the fixture's clock and not from the machine's. Milliseconds are multiplied
  // by 1000 to give the microseconds the conversion takes.
  const auto today = tessarel::localDate(DateTime::fromMicrosecondsSinceEpoch(clock_.wallMillis() * 1000, true));
  // The due date is put on the record only; the backend's stored issue has none. The week counts
  // from this date, so 3 + 7 gives 10 days from today.
  issue->timeEnd = tessarel::localMidnight(tessarel::addDays(today, 3));
  tessarel::test::runUntilComplete(controller->postpone(issue, 7));
  // Days are added to the calendar date before it becomes local midnight, so a clock change in
  // between does not move the hour. Written in UTC, the text can show another hour or day.
  const std::string expected = tessarel::localMidnight(tessarel::addDays(today, 10)).toIso8601Utc();
  EXPECT_EQ(puts(), (std::vector<std::string>{R"({"set":{"timeEnd":")" + expected + R"("}})"}));
  EXPECT_EQ(current()->timeEnd->toIso8601Utc(), expected);
}

TEST_F(IssueCardControllerTest, TheParentTypeComesFromTheProjectListAndNoneWhenTheParentIsNotInIt) {
  // The task itself carries only the parent's id, so the type has to be found through the entry
  // for S in the project's list.
  EXPECT_EQ(controller->parentType(*issue), LineItemType::fromString("STORY"));
  issue->parentLineItem = std::make_shared<tessarel::LineItem>("elsewhere");
  EXPECT_EQ(controller->parentType(*issue), std::nullopt);
}

TEST_F(IssueCardControllerTest, AFieldsControlIsOffWhileItsWriteRunsAndASecondChoiceSendsNothing) {
  tessarel::test::FakeHold hold;
  // Takes the place of the fixture's handler for this prefix. The answers wait on a hold owned by
  // the test, and each field can be watched while its write runs.
  backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [&hold](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = R"({"id": "t", "status": "SUCCEEDED"})", .hold = hold};
  });
  auto saving = controller->setStatus(issue, ProcessingStatus::succeeded);
  EXPECT_TRUE(controller->writing(IssueCardController::Field::status));
  // Writing is tracked per field: a running status change leaves the priority control usable.
  EXPECT_FALSE(controller->writing(IssueCardController::Field::priority));
  // Waits until the PUT has reached the backend, so the second choice surely falls into the
  // running write.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  tessarel::test::runUntilComplete(controller->setStatus(current(), ProcessingStatus::todayActive));
  EXPECT_EQ(current()->status, ProcessingStatus::succeeded) << "the second choice was refused";
  hold.release();
  tessarel::test::runUntilComplete(std::move(saving));
  EXPECT_FALSE(controller->writing(IssueCardController::Field::status));
  // Counted after the first write has ended, which also rules out that the second choice was put
  // off and sent later.
  EXPECT_EQ(puts().size(), 1u);
}

}  // namespace
}  // namespace cadix::issue_card_controller_test
