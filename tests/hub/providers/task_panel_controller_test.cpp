/*
 * Drives a task panel's edits, status changes and deletes against a fake backend and checks what
 * was sent, logged, toasted and left in the container. The fixture keeps the server's tasks as
 * JSON that the fake's handlers read when a request arrives, so a test steers them by setting
 * `failing` or `putHold` before it acts. An edit returns a future that the test runs to its end on
 * the run loop; checks placed before that see the write in flight. The tests of link candidates
 * and downstream tasks need no backend and pass hand-built lists to free functions.
 */
#include "hub/providers/task_panel_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "platform/state/async_value.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::task_panel_controller_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using tessarel::ProcessingStatus;
using test::FakeRequest;
using test::FakeResponse;

// The GET handler answers this exact path, while the PUT and DELETE handlers match it with a "/"
// added, so a write must name a task after the slash to reach them.
constexpr const char* kListPath = "/go-api/pm/projects/p1/issues";

std::shared_ptr<tessarel::User> user(const std::string& id) { return std::make_shared<tessarel::User>(id); }

// The upstream tasks are stand-alone records that carry just an id, as links do; the functions
// under test have to find their names and own links through the full list, by id.
std::shared_ptr<tessarel::LineItem> task(const std::string& id, const std::string& name,
                                         std::vector<std::string> upstream = {}) {
  auto made = std::make_shared<tessarel::LineItem>(id);
  made->name = name;
  for (const std::string& link : upstream)
    made->dependencyLineItems.push_back(std::make_shared<tessarel::LineItem>(link));
  return made;
}

// A missing name comes out as "?", which keeps it apart from a blank name, returned as it is.
std::vector<std::string> namesOf(const PanelTasks& tasks) {
  std::vector<std::string> names;
  for (const auto& entry : tasks) names.push_back(entry->name.value_or("?"));
  return names;
}

// Needs the whole line to match; for lines that end in an error's text use loggedStartingWith.
bool logged(const std::string& line) {
  const auto lines = test::bufferedLogMessages();
  return std::ranges::find(lines, line) != lines.end();
}

// rfind with position 0 can match at the very start only, so this tests for a prefix without
// searching the rest of the line.
bool loggedStartingWith(const std::string& prefix) {
  const auto lines = test::bufferedLogMessages();
  return std::ranges::any_of(lines, [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// Project "p1" holds "t" (HIGH, assigned to u1, described, starting and ending in June 2026, waiting on "a") and
// "a"; "bare" has no description, priority or dates. A PUT answers the stored task with the change applied, a
// DELETE answers 204; each fails with 500 while `failing`.
class TaskPanelControllerTest : public test::SignedInBackendTest {
 protected:
  // The member initialisers below have already run when this body starts, so the panel of "t" is
  // bound before the backend has its routes. The body then fills `stored`, registers the handlers
  // that read it, and waits for the list, which `held` relies on being loaded.
  TaskPanelControllerTest() {
    test::useTelemetryInThisTest();
    stored = Json::array({{{"id", "t"},
                           {"name", "Pour slab"},
                           {"status", "IN_PROGRESS"},
                           {"description", "Level 2"},
                           {"priority", "HIGH"},
                           {"timeStart", "2026-06-01T00:00:00.000Z"},
                           {"timeEnd", "2026-06-05T00:00:00.000Z"},
                           {"assignedUser", Json::array({{{"id", "u1"}}})},
                           {"dependencyLineItems", Json::array({{{"id", "a"}, {"name", "Formwork"}}})}},
                          {{"id", "a"}, {"name", "Formwork"}, {"status", "SUCCEEDED"}},
                          {{"id", "bare"}, {"name", "Bare"}}});
    // The body is built from `stored` at each request, so a refresh after a PUT returns the
    // changed tasks.
    backend_.on("GET", kListPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = stored.dump()}; });
    // The failure check comes first, so a refused PUT leaves `stored` untouched. A removal erases
    // the whole field whatever value came with it, and a set replaces the whole field: adding u2
    // to a task of u1 stores u2 alone. That is enough here because the table test restores the
    // tasks before each row.
    backend_.onPrefix("PUT", std::string(kListPath) + "/", [this](const FakeRequest& request) {
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      Json& entry = entryOf(request.path);
      const Json body = Json::parse(request.body);
      if (body.contains("remove")) {
        for (const auto& [key, value] : body["remove"].items()) entry.erase(key);
      }
      if (body.contains("set")) entry.update(body["set"]);
      return FakeResponse{.status = 200, .body = entry.dump(), .hold = putHold};
    });
    // A successful delete does not take the task out of `stored`. A later GET would still list it,
    // so a shorter list in the container can come only from the client's side.
    backend_.onPrefix("DELETE", std::string(kListPath) + "/", [this](const FakeRequest&) {
      return failing ? FakeResponse{.status = 500, .body = R"({"message": "storage down"})"}
                     : FakeResponse{.status = 204, .body = ""};
    });
    // A full copy, so that later PUTs change `stored` and leave this one as the state to go back
    // to.
    original = stored;
    tasks = test::runUntilComplete(container_.future(issueProvider("p1")));
    // Drops the initial GET, so that tests can count requests from zero.
    backend_.clearRequests();
  }

  // The tasks as they were at the start, fetched again.
  void restore() {
    // Must precede the refresh, since the GET handler serves whatever `stored` holds at that
    // moment. The requests are cleared last, because the refresh itself makes one.
    stored = original;
    test::runUntilComplete(container_.notifier(issueProvider("p1")).refresh());
    tasks = *container_.read(issueProvider("p1")).value();
    backend_.clearRequests();
  }

  // Takes the id from after the last slash, so ".../issues/t" gives "t". The result refers into
  // `stored`, which is how the PUT handler's changes stay for later requests. An unknown id throws
  // instead of answering.
  Json& entryOf(const std::string& path) {
    const std::string id = path.substr(path.rfind('/') + 1);
    for (Json& entry : stored) {
      if (entry["id"] == id) return entry;
    }
    throw std::runtime_error("no task " + id);
  }

  // The record of `id` the project's tasks hold now.
  PanelTask held(const std::string& id) {
    // Looks the task up on each call, because a write or refresh may have put another record in
    // the list. Expects the list to be loaded: the value is dereferenced without a check, which
    // the fixture's constructor has made valid.
    for (const auto& entry : *container_.read(issueProvider("p1")).value()) {
      if (entry->id == id) return entry;
    }
    throw std::runtime_error("no task " + id);
  }

  // The bodies of the requests of `method`.
  std::vector<std::string> bodiesOf(const std::string& method) const {
    // Keeps the order in which the requests were recorded, which the test of queued writes depends
    // on.
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method) bodies.push_back(request.body);
    }
    return bodies;
  }

  // Empty as long as no toast has been shown, so a test can also check that nothing was reported.
  std::optional<CadixToastEvent> toast() const { return container_.read(cadixToastProvider); }

  Json stored;
  Json original;
  // Holds the PUTs' answers while set.
  std::optional<test::FakeHold> putHold;
  // Read by the handlers at each request, so setting it at the start of a test affects the writes
  // but not the list already loaded.
  bool failing = false;
  // The panel of `task`, bound as its body binds it: the toasts it leaves go up, a delete closes the panels.
  std::unique_ptr<cadix::test::BoundMember<TaskPanelController>> openPanel(const std::string& task) {
    // The callback captures the fixture, so a panel made here must not outlive it. It takes toasts
    // and the deleted mark from the controller, which means that both reach the container only
    // while the panel is bound; WorkThatEndsAfterTheControllerWent relies on that.
    return std::make_unique<cadix::test::BoundMember<TaskPanelController>>(
        container_, taskPanelControllerProvider(ProjectIssueKey{"p1", task}), [this](TaskPanelController& panel) {
          for (CadixToastEvent& shown : panel.takeToasts()) {
            showCadixToast(container_, std::move(shown.title), std::move(shown.subtitle));
          }
          if (panel.takeDeleted()) container_.notifier(panelControllerProvider).closeInspector();
        });
  }

  std::vector<PanelTask> tasks;
  // Has to stay above `controller`, which refers into it: members are initialised in the order of
  // their declaration.
  std::unique_ptr<cadix::test::BoundMember<TaskPanelController>> bound = openPanel("t");
  TaskPanelController& controller = **bound;
};

// Each row runs one edit on freshly restored tasks and compares the PUT's body. Texts are trimmed
// before they are compared with the stored ones, so "Pour slab " counts as unchanged. A blank name
// is ignored, whereas a blank description removes the stored one. A removal still sends an empty
// "set", and its value differs by field: true for the description and dates, the old value for the
// priority, and a list of ids for assignees and links.
TEST_F(TaskPanelControllerTest, EachEditSendsItsBodyToTheTasksPathAndAnUnchangedOneNothing) {
  using Edit = std::function<tessarel::platform::Future<void>(TaskPanelController&, PanelTask)>;
  const struct {
    const char* label;
    const char* task;
    Edit edit;
    const char* body;  // "" when nothing is sent
  } cases[] = {
      {"a name is trimmed", "t", [](auto& c, auto t) { return c.saveName(t, "  Pour deck \n"); },
       R"({"set":{"name":"Pour deck"}})"},
      {"an emptied name", "t", [](auto& c, auto t) { return c.saveName(t, "   "); }, ""},
      {"the same name", "t", [](auto& c, auto t) { return c.saveName(t, "Pour slab "); }, ""},
      {"a description", "t", [](auto& c, auto t) { return c.saveDescription(t, " Level 3 "); },
       R"({"set":{"description":"Level 3"}})"},
      {"a blanked description", "t", [](auto& c, auto t) { return c.saveDescription(t, "  "); },
       R"({"set":{},"remove":{"description":true}})"},
      {"blanks on a task without one", "bare", [](auto& c, auto t) { return c.saveDescription(t, " "); }, ""},
      {"another priority", "t", [](auto& c, auto t) { return c.setPriority(t, "LOW"); },
       R"({"set":{"priority":"LOW"}})"},
      {"the same priority", "t", [](auto& c, auto t) { return c.setPriority(t, "HIGH"); }, ""},
      {"clear priority on HIGH", "t", [](auto& c, auto t) { return c.setPriority(t, std::nullopt); },
       R"({"set":{},"remove":{"priority":"HIGH"}})"},
      {"clear priority on none", "bare", [](auto& c, auto t) { return c.setPriority(t, std::nullopt); }, ""},
      {"one assignee added", "t",
       [](auto& c, auto t) {
         // The call passes the full wanted list, but the body holds just the difference from the
         // task's current assignees: {u1, u2} against {u1} sends u2, and an empty list sends u1 as
         // a removal.
         return c.setAssignees(t, {user("u1"), user("u2")});
       },
       R"({"set":{"assignedUser":[{"id":"u2"}]}})"},
      {"one assignee removed", "t", [](auto& c, auto t) { return c.setAssignees(t, {}); },
       R"({"set":{},"remove":{"assignedUser":[{"id":"u1"}]}})"},
      {"the same assignees", "t", [](auto& c, auto t) { return c.setAssignees(t, {user("u1")}); }, ""},
      {"dates from the editor", "t",
       [](auto& c, auto t) {
         // The editor hands over its set and remove parts ready made, and both go into the body as
         // given.
         return c.saveDates(t, Json{{"timeEnd", "2026-06-09T00:00:00.000Z"}}, Json{{"timeStart", true}});
       },
       R"({"set":{"timeEnd":"2026-06-09T00:00:00.000Z"},"remove":{"timeStart":true}})"},
      {"dates with nothing removed", "t",
       [](auto& c, auto t) {
         // With nothing to remove the "remove" key is left out altogether, unlike "set", which
         // stays as {} when only removals are sent.
         return c.saveDates(t, Json{{"timeEnd", "2026-06-09T00:00:00.000Z"}}, Json::object());
       },
       R"({"set":{"timeEnd":"2026-06-09T00:00:00.000Z"}})"},
      {"dates unchanged", "t", [](auto& c, auto t) { return c.saveDates(t, Json::object(), Json::object()); }, ""},
      {"clear start", "t", [](auto& c, auto t) { return c.clearStart(t); },
       R"({"set":{},"remove":{"timeStart":true}})"},
      {"clear end", "t", [](auto& c, auto t) { return c.clearEnd(t); }, R"({"set":{},"remove":{"timeEnd":true}})"},
      {"a link", "bare", [](auto& c, auto t) { return c.addDependency(t, "a"); },
       R"({"set":{"dependencyLineItems":[{"id":"a"}]}})"},
      {"a link to a task no longer listed", "bare", [](auto& c, auto t) { return c.addDependency(t, "gone"); }, ""},
      {"an unlink", "t", [](auto& c, auto t) { return c.removeDependency(t, "a"); },
       R"({"set":{},"remove":{"dependencyLineItems":[{"id":"a"}]}})"},
  };
  for (const auto& row : cases) {
    // Must come before `held`: the row before may have changed the tasks, and the edit decides
    // what to send by comparing with the record it is given. It also clears the requests that the
    // checks below count.
    restore();
    test::runUntilComplete(row.edit(controller, held(row.task)));
    const std::vector<std::string> puts = bodiesOf("PUT");
    // Looks at all requests and not just PUTs, so an unchanged edit may not cause a refetch
    // either. The row ends here because there is no body to parse.
    if (std::string(row.body).empty()) {
      EXPECT_TRUE(backend_.requests().empty()) << row.label;
      continue;
    }
    // Asserted, because puts[0] below would be out of range if nothing had been sent.
    ASSERT_EQ(puts.size(), 1u) << row.label;
    EXPECT_EQ(backend_.requests().front().path, std::string(kListPath) + "/" + row.task) << row.label;
    // Compared as parsed JSON, so the order of the keys in the text does not matter.
    EXPECT_EQ(Json::parse(puts[0]), Json::parse(row.body)) << row.label;
  }
  EXPECT_FALSE(toast()) << "nothing failed";
}

TEST_F(TaskPanelControllerTest, WritesToOneTaskGoOutOneAtATimeTheStatusToo) {
  // Keeps the first PUT's answer back, so that the name's write is still running when the status
  // is set.
  putHold = test::FakeHold();
  const PanelTask pour = held("t");
  tessarel::platform::Future<void> naming = controller.saveName(pour, "Pour deck");
  tessarel::platform::Future<void> status = controller.setStatus(pour, 3);
  ASSERT_TRUE(test::runLoopUntil([this] { return putHold->held() == 1; }));
  // Gives the second write a chance to go out. Without this turn of the loop the count of one
  // could merely mean that it had not been tried yet.
  test::runPendingEvents();
  EXPECT_EQ(bodiesOf("PUT").size(), 1u) << "the status waits for the name";
  putHold->release();
  test::runUntilComplete(std::move(naming));
  test::runUntilComplete(std::move(status));
  const std::vector<std::string> puts = bodiesOf("PUT");
  // The order matters as well as the count: the name was asked for first and must arrive first.
  // Segment 3 goes out as SUCCEEDED.
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(Json::parse(puts[0]), (Json{{"set", {{"name", "Pour deck"}}}}));
  EXPECT_EQ(Json::parse(puts[1]), (Json{{"set", {{"status", "SUCCEEDED"}}}}));
}

// Many statuses share a segment, so the mapping cannot be turned round: approved and succeeded
// both give 3. A task without a status counts as segment 0, and -1 means that no segment is
// selected.
TEST_F(TaskPanelControllerTest, TheStatusSegmentsCoverEveryStatus) {
  const struct {
    std::optional<ProcessingStatus> status;
    int segment;
  } cases[] = {{std::nullopt, 0},
               {ProcessingStatus::backlog, 0},
               {ProcessingStatus::notStarted, 0},
               {ProcessingStatus::draft, 0},
               {ProcessingStatus::inProgress, 1},
               {ProcessingStatus::queued, 1},
               {ProcessingStatus::underReview, 1},
               {ProcessingStatus::submitted, 1},
               {ProcessingStatus::todayActive, 2},
               {ProcessingStatus::succeeded, 3},
               {ProcessingStatus::approved, 3},
               {ProcessingStatus::cancelled, -1},
               {ProcessingStatus::rejected, -1},
               {ProcessingStatus::errored, -1},
               {ProcessingStatus::archived, -1},
               {ProcessingStatus::indexing, -1}};
  for (const auto& row : cases) {
    EXPECT_EQ(taskStatusSegmentIndex(row.status), row.segment) << (row.status ? row.status->toString() : "none");
  }
}

// Sets a status by segment and checks the state both before and after the answer. What counts as
// the same status is the status itself and not its segment: APPROVED already shows as segment 3,
// yet choosing 3 sends SUCCEEDED.
TEST_F(TaskPanelControllerTest, AStatusChangesAtOnceSendsItsWireValueAndLogsTheLabel) {
  const struct {
    const char* from;
    int segment;
    const char* wire;
    const char* log;
  } cases[] = {{"APPROVED", 3, "SUCCEEDED", "Task \"Bare\" set to Done"},
               {"CANCELLED", 0, "BACKLOG", "Task \"Bare\" set to Backlog"}};
  for (const auto& row : cases) {
    const PanelTask bare = held("bare");
    // Changes the record in the container directly; the backend's "bare" has no status at the
    // start. The controller therefore compares with this local value.
    bare->status = ProcessingStatus::fromString(row.from);
    // There is no restore between the rows, so the PUT of the row before has to be dropped for the
    // count of one to hold.
    backend_.clearRequests();
    const int before = bound->shows();
    tessarel::platform::Future<void> setting = controller.setStatus(bare, row.segment);
    // Checked before the loop runs again, so the new status can only have been set within the call
    // to setStatus, ahead of the server's answer.
    EXPECT_EQ(held("bare")->status, ProcessingStatus::fromString(row.wire)) << row.from << ": before the answer";
    EXPECT_EQ(bound->shows() - before, 1) << row.from;
    EXPECT_TRUE(controller.settingStatus()) << row.from << ": the segments are off";
    test::runUntilComplete(std::move(setting));
    ASSERT_EQ(bodiesOf("PUT").size(), 1u) << row.from;
    EXPECT_EQ(Json::parse(bodiesOf("PUT")[0]), (Json{{"set", {{"status", row.wire}}}})) << row.from;
    EXPECT_TRUE(logged(row.log)) << row.from;
  }
  backend_.clearRequests();
  // Fetches the record anew: the last row left it at BACKLOG, the very status that segment 0
  // stands for, so there is nothing to send.
  test::runUntilComplete(controller.setStatus(held("bare"), 0));
  EXPECT_TRUE(backend_.requests().empty()) << "the same status sends nothing";
}

// Since a status is shown before the answer comes, a refusal has to undo it: the task goes from
// IN_PROGRESS to SUCCEEDED and back. This failure has its own log text and toast, separate from
// those of the other edits.
TEST_F(TaskPanelControllerTest, AFailedStatusChangePutsTheOldOneBackLogsAndSaysStatusNotSaved) {
  failing = true;
  const PanelTask pour = held("t");
  test::runUntilComplete(controller.setStatus(pour, 3));
  EXPECT_EQ(held("t")->status, ProcessingStatus::inProgress);
  EXPECT_TRUE(loggedStartingWith("Status change failed for t: ")) << "logged with the error";
  EXPECT_EQ(toast(), (CadixToastEvent{.title = "Status not saved"}));
}

TEST_F(TaskPanelControllerTest, AFailedWriteIsLoggedToastedAndLeavesTheTaskAsStored) {
  failing = true;
  const PanelTask pour = held("t");
  controller.typeName("Pour deck");
  // Counted after the typing, so that a redraw caused by typeName itself is not taken for the one
  // that the failure brings.
  const int before = bound->shows();
  test::runUntilComplete(controller.saveName(pour, "Pour deck"));
  EXPECT_EQ(pour->name, "Pour slab");
  EXPECT_TRUE(loggedStartingWith("Task update failed for t: ")) << "logged with the error";
  EXPECT_EQ(toast(), (CadixToastEvent{.title = "Update failed", .subtitle = "The change was not saved."}));
  EXPECT_EQ(bound->shows() - before, 1) << "so that the fields show the stored value again";
  EXPECT_EQ(controller.nameDraft(), std::nullopt) << "what was sent and refused is no draft any more";
}

// Starts a write and a delete on a second panel and destroys it while both are pending. Their
// endings must not depend on the controller still being there: the log lines appear all the same,
// but no toast does.
TEST_F(TaskPanelControllerTest, WorkThatEndsAfterTheControllerWentIsLoggedButShowsNothing) {
  failing = true;
  auto gone = openPanel("a");
  // The panel was opened for "a" but is given the record of "t". The log line below names "t", so
  // the write follows the record passed in and not the panel's own key.
  tessarel::platform::Future<void> writing = (*gone)->saveName(held("t"), "Pour deck");
  tessarel::platform::Future<void> deleting = (*gone)->deleteTask(held("a"));
  // Has to happen before the loop runs, while the futures are still unfinished; they are held
  // separately and can be awaited afterwards.
  gone.reset();
  test::runUntilComplete(std::move(writing));
  test::runUntilComplete(std::move(deleting));
  EXPECT_TRUE(loggedStartingWith("Task update failed for t: "));
  EXPECT_TRUE(loggedStartingWith("Task delete failed for a: "));
  EXPECT_FALSE(toast());
}

TEST_F(TaskPanelControllerTest, ADeleteIsBusyWhileItRunsThenClosesEveryPanelAndSaysTaskDeleted) {
  PanelController& panels = container_.notifier(panelControllerProvider);
  // Two panels are open so that the check further down can tell closing the whole inspector from
  // closing just the deleted task's panel.
  panels.open(std::make_shared<TaskPanel>("p1", "a"));
  panels.open(std::make_shared<TaskPanel>("p1", "t"));
  tessarel::platform::Future<void> deleting = controller.deleteTask(held("t"));
  // Read before the loop runs, so the mark must be set by the call to deleteTask itself.
  EXPECT_TRUE(controller.busy());
  test::runUntilComplete(std::move(deleting));
  // Exactly one request also shows that the list was not fetched again after the delete.
  ASSERT_EQ(backend_.requests().size(), 1u);
  EXPECT_EQ(backend_.requests().front().method, "DELETE");
  EXPECT_EQ(backend_.requests().front().path, std::string(kListPath) + "/t");
  EXPECT_TRUE(logged("Task \"Pour slab\" deleted"));
  EXPECT_TRUE(container_.read(panelControllerProvider).inspector.empty());
  EXPECT_EQ(toast(), (CadixToastEvent{.title = "Task deleted", .subtitle = "Pour slab"}));
  const auto* left = container_.read(issueProvider("p1")).value();
  ASSERT_NE(left, nullptr);
  // Three tasks were loaded, and the fake still stores all three, so two means that the client
  // removed the task from its own list.
  EXPECT_EQ(left->size(), 2u) << "the task left the list";
}

TEST_F(TaskPanelControllerTest, AFailedDeleteLogsSaysDeleteFailedAndLeavesTheBodyUsable) {
  failing = true;
  PanelController& panels = container_.notifier(panelControllerProvider);
  panels.open(std::make_shared<TaskPanel>("p1", "t"));
  test::runUntilComplete(controller.deleteTask(held("t")));
  EXPECT_FALSE(controller.busy());
  EXPECT_TRUE(loggedStartingWith("Task delete failed for t: "));
  EXPECT_EQ(toast(), (CadixToastEvent{.title = "Delete failed"}));
  // The panel opened above is still there: a failed delete leaves no deleted mark that would make
  // the binding close the inspector.
  EXPECT_EQ(container_.read(panelControllerProvider).inspector.size(), 1u);
}

// Walks through the possible lookups: found in the project's list, still loading as a single
// issue, found there, and found nowhere. The last has neither a task nor the loading mark, which
// is how a panel can tell it from one still on its way.
TEST_F(TaskPanelControllerTest, TheTaskComesFromTheListElseFromTheSingleIssue) {
  backend_.on("GET", "/go-api/pm/issues/elsewhere", [](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = R"({"id": "elsewhere", "name": "Elsewhere"})"};
  });
  backend_.on("GET", "/go-api/pm/issues/none",
              [](const FakeRequest&) { return FakeResponse{.status = 404, .body = R"({"message": "none"})"}; });
  // Compares pointers, so the lookup must return the very record that the list holds and not an
  // equal copy.
  EXPECT_EQ(findPanelTask(container_, "p1", "t").task, held("t"));
  // Watched as the body watches them.
  using Detail = tessarel::platform::AsyncValue<PanelTask>;
  auto elsewhere = container_.listen(issueDetailProvider("elsewhere"), [](const Detail*, const Detail&) {});
  auto none = container_.listen(issueDetailProvider("none"), [](const Detail*, const Detail&) {});
  EXPECT_TRUE(findPanelTask(container_, "p1", "elsewhere").loading);
  ASSERT_TRUE(test::runLoopUntil([&] { return findPanelTask(container_, "p1", "elsewhere").task != nullptr; }));
  EXPECT_EQ(findPanelTask(container_, "p1", "elsewhere").task->name, "Elsewhere");
  // Waits for loading to end and not for a task, as this id never yields one; the 404 has to
  // settle before the lookup can report it as missing.
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.read(issueDetailProvider("none")).isLoading(); },
                                 std::chrono::seconds(60)));
  const TaskLookup missing = findPanelTask(container_, "p1", "none");
  EXPECT_EQ(missing.task, nullptr);
  EXPECT_FALSE(missing.loading);
}

// A draft lives from typing until its save ends, and the same text submitted again meanwhile, as
// when a field loses focus after Enter, must not be written twice.
TEST_F(TaskPanelControllerTest, WhatIsTypedStaysAsItIsTypedUntilItsSaveEndsAndASecondSubmitSendsNothing) {
  putHold = test::FakeHold();
  const PanelTask pour = held("t");
  controller.typeName("Pour deck");
  tessarel::platform::Future<void> naming = controller.saveName(pour, "Pour deck");
  ASSERT_TRUE(test::runLoopUntil([this] { return putHold->held() == 1; }));
  // Runs to its end while the first PUT is still held, so the repeated save finishes at once and
  // does not wait in the queue.
  test::runUntilComplete(controller.saveName(pour, "Pour deck"));
  EXPECT_EQ(bodiesOf("PUT").size(), 1u) << "leaving the field after submitting it sends nothing more";
  EXPECT_EQ(controller.nameDraft(), "Pour deck") << "a panel built meanwhile shows it";
  // Typed while the name is being saved: the end of that save may clear the name's draft but must
  // leave this one alone.
  controller.typeDescription("Level 3 slab");
  putHold->release();
  test::runUntilComplete(std::move(naming));
  EXPECT_EQ(controller.nameDraft(), std::nullopt) << "saved as typed: the field shows the stored name";
  EXPECT_EQ(controller.descriptionDraft(), "Level 3 slab") << "not saved yet";
}

// A candidate is a task that can be linked without closing a circle. If A could be made to wait on
// E, which already waits on A through D, C and B, none of them could ever start. The names equal
// the ids here, so the results read as ids.
TEST(TaskLinkCandidatesTest, LeaveOutItselfItsLinksAndEveryTaskThatWaitsOnItThroughOthers) {
  // C waits on B, B on A; D on C and E on D; F is free; "loop" and "back" wait on each other.
  const PanelTasks all{
      task("A", "A"),        task("B", "B", {"A"}), task("C", "C", {"B"}),          task("D", "D", {"C"}),
      task("E", "E", {"D"}), task("F", "F"),        task("loop", "loop", {"back"}), task("back", "back", {"loop"})};
  EXPECT_EQ(namesOf(taskLinkCandidates(*all[0], all)), (std::vector<std::string>{"F", "back", "loop"}))
      << "B, C, D and E wait on A";
  // A remains on offer although C already waits on it through B: an indirect upstream link neither
  // repeats an existing link nor makes a circle.
  EXPECT_EQ(namesOf(taskLinkCandidates(*all[2], all)), (std::vector<std::string>{"A", "F", "back", "loop"}))
      << "B is linked already, D and E wait on C";
  // "back" is left out as a link already present. It also waits on "loop", so the search for
  // waiting tasks comes back to its start and has to stop there.
  EXPECT_EQ(namesOf(taskLinkCandidates(*all[6], all)), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}))
      << "a cycle in the data ends the walk";
}

TEST(TaskLinkCandidatesTest, AreSortedByNameInCodeUnitOrderAndCutAtForty) {
  const PanelTasks few{task("1", "beta"),  task("2", "alpha"), task("3", "Zeta"),
                       task("4", "Alpha"), task("5", "   "),   task("self", "Self")};
  // By first letter the order is A (65), U (85) for the untitled one, Z (90), a (97), b (98). The
  // fallback text serves the sorting alone, since the record keeps its blank name and namesOf
  // shows it.
  EXPECT_EQ(namesOf(taskLinkCandidates(*few[5], few)),
            (std::vector<std::string>{"Alpha", "   ", "Zeta", "alpha", "beta"}))
      << "upper case first; the blank name sorts as \"Untitled task\"";
  PanelTasks many{task("self", "Self")};
  for (int i = 0; i < 45; ++i) {
    // Padded to two digits so that code unit order equals number order; without it "Task 10" would
    // come before "Task 9".
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    many.push_back(task("t" + number, "Task " + number));
  }
  // Puts the tasks in falling order, which proves that sorting comes before the cut: cutting first
  // would keep 44 to 05 instead of 00 to 39. It also moves "self" to the end, hence many.back()
  // below.
  std::ranges::reverse(many);
  const PanelTasks offered = taskLinkCandidates(*many.back(), many);
  ASSERT_EQ(offered.size(), 40u);
  EXPECT_EQ(offered.front()->name, "Task 00");
  EXPECT_EQ(offered.back()->name, "Task 39");
}

// Unlike the candidate search, this looks at direct links only: C waits on A through B and is not
// listed for A.
TEST(TaskLinkCandidatesTest, DownstreamListsTheTasksThatWaitOnItByName) {
  const PanelTasks all{task("A", "A"), task("z", "zed", {"A"}), task("B", "B", {"A", "z"}), task("C", "C", {"B"})};
  EXPECT_EQ(namesOf(downstreamTasks(*all[0], all)), (std::vector<std::string>{"B", "zed"}));
  EXPECT_TRUE(downstreamTasks(*all[3], all).empty());
}

}  // namespace
}  // namespace cadix::task_panel_controller_test
