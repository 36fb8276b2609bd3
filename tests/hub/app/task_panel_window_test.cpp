/*
 * Drives the task inspector in a real module window and checks the requests it sends, what it
 * shows and what it logs. The fake backend answers from `stored`, a JSON list that accepted PUTs
 * change, so later reads and later steps of a test see the earlier writes. Tests open an inspector
 * by its link, clear the request log, work a control, wait for a request and compare the PUT
 * bodies. The flags and holds on the fixture make writes fail or keep answers back, which exposes
 * the loading, deleting and failed states.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace cadix::task_inspector_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::DateTime;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// The list's GET uses this path as it is; PUT and DELETE add "/" and the task id. Reading a single
// task goes through another path, `/go-api/pm/issues/<id>`.
constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";

// Local midnight `days` from today, as the backend would send it.
std::string dayFromToday(int days) {
  // Days are added on the local calendar and not as blocks of 24 hours, so a clock change in
  // between does not shift the result to a neighbouring day.
  GDateTime* now = g_date_time_new_now_local();
  GDateTime* shifted = g_date_time_add_days(now, days);
  const DateTime day = DateTime::local(g_date_time_get_year(shifted), g_date_time_get_month(shifted),
                                       g_date_time_get_day_of_month(shifted), 12);
  // Both GLib values are owned here. They can be released at this point because `day` was built
  // from plain numbers.
  g_date_time_unref(shifted);
  g_date_time_unref(now);
  return day.toIso8601Utc();
}

// Project "p1" of the demo company: "t" (Pour slab, in progress, HIGH, Dana's, waiting on "a"), "a" (Formwork),
// "c" (Cure, waiting on "t"), "x" (Scaffold, free) and "late" (in progress, ended yesterday). The server keeps each
// task as the writes leave it; company members are Dana (signed in), Ben and an e-mail-only account.
class TaskPanelWindowTest : public CadixModuleWindowTest {
 protected:
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    test::useTelemetryInThisTest();
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects", R"([{"id": "p1", "name": "Harbour Lofts"}])");
    answer("/go-api/pm/projects/p1/overrides", "[]");
    // Makes user-a the OWNER of company c2. The same id appears in the members path below, which
    // is where the assignee menu gets its people.
    answer("/go-api/companies",
           Json{{"userRoles", Json::array({{{"id", "r1"},
                                            {"role", "OWNER"},
                                            {"status", "ACTIVE"},
                                            {"user", {{"id", "user-a"}}},
                                            {"entity", {{"id", "c2"}, {"userType", "COMPANY"}}}}})}}
               .dump());
    // The members cover the ways a person can be labelled: m1 and m2 have full names, m3 has only
    // an e-mail address and m4 has neither, which the menu shows as "Unnamed user".
    const Json members =
        Json::array({{{"id", "m1"}, {"user", {{"id", "user-a"}, {"firstName", "Dana"}, {"lastName", "Demo"}}}},
                     {{"id", "m2"}, {"user", {{"id", "u2"}, {"firstName", "Ben"}, {"lastName", "Builder"}}}},
                     {{"id", "m3"}, {"user", {{"id", "u3"}, {"email", "site@example.com"}}}},
                     {{"id", "m4"}, {"user", {{"id", "user-nameless"}}}}});
    answer("/go-api/companies/c2/members", Json{{"userRoles", members}}.dump());
    // The order matters: one test changes `stored[0]` and means "t". "late" and "due" end one day
    // apart, on either side of the overdue limit, while "gone" and "ok" carry statuses outside the
    // usual steps. "c" has no status and names its dependency by id alone.
    stored =
        Json::array({{{"id", "t"},
                      {"name", "Pour slab"},
                      {"status", "IN_PROGRESS"},
                      {"description", "Level 2 deck"},
                      {"priority", "HIGH"},
                      {"timeStart", dayFromToday(-2)},
                      {"timeEnd", dayFromToday(3)},
                      {"assignedUser", Json::array({{{"id", "user-a"}, {"firstName", "Dana"}, {"lastName", "Demo"}}})},
                      {"dependencyLineItems", Json::array({{{"id", "a"}, {"name", "Formwork"}}})}},
                     {{"id", "a"}, {"name", "Formwork"}, {"status", "SUCCEEDED"}},
                     {{"id", "c"}, {"name", "Cure"}, {"dependencyLineItems", Json::array({{{"id", "t"}}})}},
                     {{"id", "x"}, {"name", "Scaffold"}, {"status", "BACKLOG"}},
                     {{"id", "late"}, {"name", "Late task"}, {"status", "IN_PROGRESS"}, {"timeEnd", dayFromToday(-1)}},
                     {{"id", "due"}, {"name", "Due today"}, {"status", "IN_PROGRESS"}, {"timeEnd", dayFromToday(0)}},
                     {{"id", "gone"}, {"name", "Cancelled one"}, {"status", "CANCELLED"}},
                     {{"id", "ok"}, {"name", "Approved one"}, {"status", "APPROVED"}}});
    // The handler reads `stored` and `readHold` when a request arrives, so a test can change
    // either after `SetUp` and the next read follows it.
    backend_.on("GET", kIssuesPath, [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = stored.dump(), .hold = readHold};
    });
    backend_.onPrefix("GET", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      // The task id is whatever follows the last slash.
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      for (const Json& entry : stored) {
        if (entry["id"] == id) return FakeResponse{.status = 200, .body = entry.dump(), .hold = readHold};
      }
      // An id that is not in `stored` gets a 404 at once, without the hold; the not-found test is
      // built on this.
      return FakeResponse{.status = 404, .body = R"({"message": "not found"})"};
    });
    backend_.onPrefix("PUT", std::string(kIssuesPath) + "/", [this](const FakeRequest& request) {
      // Checked before the entry is touched, so a refused write leaves the stored task as it was
      // and the inspector has an old value to return to.
      if (writesFail) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      Json& entry = entryOf(request.path);
      const Json body = Json::parse(request.body);
      applyWrite(entry, body);
      // Answers with the whole task after the change, not with an echo of the request.
      return FakeResponse{.status = 200, .body = entry.dump()};
    });
    // Each DELETE is kept waiting until `deleteHold` is released. `stored` is left unchanged, so
    // the delete test judges by the request and by the closed panels.
    backend_.onPrefix("DELETE", std::string(kIssuesPath) + "/", [this](const FakeRequest&) {
      return FakeResponse{.status = 204, .body = "", .hold = deleteHold};
    });
  }

  // As the backend applies a write: list members are added and removed by id, other keys set or dropped.
  static void applyWrite(Json& entry, const Json& body) {
    // Either part may be absent and then counts as empty. Removals run first, so an item that is
    // both removed and set in one write ends up set.
    const Json removed = body.contains("remove") ? body["remove"] : Json::object();
    const Json set = body.contains("set") ? body["set"] : Json::object();
    for (const auto& [key, value] : removed.items()) {
      // For a plain key the value sent with the removal is ignored: `{"priority": "LOW"}` and
      // `{"description": true}` both just drop the key.
      if (!value.is_array()) {
        entry.erase(key);
        continue;
      }
      for (const Json& gone : value) {
        Json& list = entry[key];
        // Matches on the id alone, so `{"id": "a"}` removes the stored dependency that also
        // carries the name "Formwork".
        list.erase(
            std::remove_if(list.begin(), list.end(), [&gone](const Json& item) { return item["id"] == gone["id"]; }),
            list.end());
      }
    }
    for (const auto& [key, value] : set.items()) {
      if (!value.is_array()) {
        entry[key] = value;
        continue;
      }
      // Appends instead of replacing, and a list the task does not have yet is created by the
      // first append. The item is stored as sent, so a new dependency holds only its id.
      for (const Json& added : value) entry[key].push_back(added);
    }
  }

  // The reference points into `stored` and stays good only until tasks are added to or removed
  // from the list.
  Json& entryOf(const std::string& path) {
    const std::string id = path.substr(path.rfind('/') + 1);
    for (Json& entry : stored) {
      if (entry["id"] == id) return entry;
    }
    throw std::runtime_error("no task " + id);
  }

  // Waits for the delete button as the sign that the task has loaded. A failed `ASSERT_` here
  // returns from this helper only, so the calling test still goes on to its next line.
  void inspect(const std::string& task, int width = 1280) {
    open("/cadix/projects/p1/flow?inspect=task:p1:" + task, width);
    ASSERT_TRUE(waitFor("task_inspector_delete")) << "the inspector of " << task << " did not show";
  }

  // The bodies of the writes since the last call.
  std::vector<Json> writes() {
    // Keeps the PUT bodies in the order sent and then clears the whole log, reads included. Each
    // call therefore starts the next step with an empty log, which both waiting helpers need.
    std::vector<Json> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") bodies.push_back(Json::parse(request.body));
    }
    backend_.clearRequests();
    return bodies;
  }
  // Presses `name`, then, once it shows, `then` (a menu entry or a dialog button).
  void choose(const std::string& name, const std::string& then) {
    ASSERT_TRUE(press(name)) << name;
    ASSERT_TRUE(waitFor(then)) << then;
    ASSERT_TRUE(press(then)) << then;
    // Any request ends this wait, so the log must be empty when `choose` is called; calling
    // `writes` after the previous step sees to that.
    ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requests().size() >= 1; })) << then << " sent nothing";
    settle();
  }
  // Returns true for any logged request, reads as well. It shows that something was sent; the
  // comparison with `writes` shows that it was the right PUT.
  bool waitForWrite() {
    const bool sent = test::runLoopUntil([this] { return !backend_.requests().empty(); });
    settle();
    return sent;
  }
  // Looked up on every use, since the field may have been rebuilt between two steps. The cast of a
  // null `find` is null, which lets wait conditions call this before the field exists.
  Gtk::Entry* nameField() { return dynamic_cast<Gtk::Entry*>(find("task_inspector_name")); }
  Gtk::TextView* descriptionField() { return dynamic_cast<Gtk::TextView*>(find("task_inspector_description")); }
  // Delivers Ctrl+Return straight to the text view, so the window needs no keyboard focus. The
  // event is a local value that borrows the window's pointer, so there is nothing to free.
  void submitDescription() {
    GdkEventKey key{};
    key.type = GDK_KEY_PRESS;
    key.keyval = GDK_KEY_Return;
    key.state = GDK_CONTROL_MASK;
    key.window = window_->get_window()->gobj();
    descriptionField()->event(reinterpret_cast<GdkEvent*>(&key));
  }
  // Searches below the status control, as segment names carry only an index and could occur in
  // other segmented controls. The tests tie 0 to BACKLOG, 1 to IN_PROGRESS and 3 to SUCCEEDED.
  Gtk::ToggleButton* statusSegment(int index) {
    Gtk::Widget* status = find("task_inspector_status");
    return status ? dynamic_cast<Gtk::ToggleButton*>(
                        test::findWidgetByName(*status, "cadix_segment_" + std::to_string(index)))
                  : nullptr;
  }
  // The current-status chip's text; "" without one.
  std::string currentChip() {
    Gtk::Widget* chip = find("task_inspector_status_current");
    auto* label = chip ? dynamic_cast<Gtk::Label*>(test::findWidgetByName(*chip, "cadix_chip_label")) : nullptr;
    return label ? std::string(label->get_text()) : std::string();
  }
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // Needs the complete line, not a part of it, so the quoted task name is checked too.
  bool logged(const std::string& line) {
    const auto lines = test::bufferedLogMessages();
    return std::ranges::find(lines, line) != lines.end();
  }

  // What the server holds. Tests may edit it directly to stand for a change made elsewhere; the
  // inspector sees that only after another read.
  Json stored;
  // Holds the DELETE's answer until released.
  test::FakeHold deleteHold;
  // Holds the list's and the single task's answers while set.
  std::optional<test::FakeHold> readHold;
  // Affects PUT alone; reads and deletes are still answered as usual.
  bool writesFail = false;
};

// One long run on a single task in which each step starts from the result of the one before, so
// the order of the steps cannot be changed freely.
TEST_F(TaskPanelWindowTest, TheDeepLinkShowsTheTaskAndEveryControlWritesItsChange) {
  inspect("t");
  EXPECT_EQ(nameField()->get_text(), "Pour slab");
  EXPECT_EQ(descriptionField()->get_buffer()->get_text(), "Level 2 deck");
  EXPECT_EQ(textOf("task_inspector_priority_label"), "HIGH");
  EXPECT_EQ(textOf("task_inspector_assignee_name_user-a"), "Dana Demo");
  EXPECT_EQ(textOf("task_inspector_upstream_row_a_label"), "Formwork");
  EXPECT_EQ(textOf("task_inspector_downstream_row_c_label"), "Cure");
  EXPECT_EQ(find("task_inspector_priority")->get_tooltip_text(), "Set priority");
  EXPECT_EQ(find("task_inspector_assignee_add")->get_tooltip_text(), "Add assignee");
  EXPECT_EQ(find("task_inspector_link")->get_tooltip_text(), "Link a task");
  EXPECT_EQ(find("task_inspector_start_date_clear")->get_tooltip_text(), "Clear date");
  EXPECT_EQ(find("task_inspector_upstream_remove_a")->get_tooltip_text(), "Remove dependency");
  // The reads made while opening must be out of the log, or the first `waitForWrite` would return
  // on them.
  backend_.clearRequests();

  // The spaces around the name are there to be trimmed: the write below must carry exactly "Pour
  // deck".
  nameField()->set_text("  Pour deck ");
  nameField()->activate();
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", {{"name", "Pour deck"}}}}}));

  // A description of blanks only counts as none, so it is sent as a removal with an empty `set`
  // rather than as an empty string.
  descriptionField()->get_buffer()->set_text("   ");
  submitDescription();
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", Json::object()}, {"remove", {{"description", true}}}}}));

  statusSegment(3)->clicked();
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", {{"status", "SUCCEEDED"}}}}}));
  // The line uses the new name, which shows that the inspector took up the rename from the first
  // step.
  EXPECT_TRUE(logged("Task \"Pour deck\" set to Done"));

  choose("task_inspector_priority", "task_inspector_priority_LOW");
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", {{"priority", "LOW"}}}}}));
  choose("task_inspector_priority", "task_inspector_priority_clear");
  // The removal carries the value being cleared. It is LOW and not the original HIGH, so the
  // preceding change must have reached the inspector.
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", Json::object()}, {"remove", {{"priority", "LOW"}}}}}));
  EXPECT_EQ(textOf("task_inspector_priority_label"), "No priority");

  ASSERT_TRUE(press("task_inspector_assignee_add"));
  ASSERT_TRUE(waitFor("task_inspector_assignee_menu"));
  // Dana is missing because she is already assigned.
  EXPECT_EQ(textsUnder("task_inspector_assignee_menu"),
            (std::vector<std::string>{"Ben Builder", "site@example.com", "Unnamed user"}))
      << "the unassigned company users in order, none by its id";
  ASSERT_TRUE(press("task_inspector_assignee_option_u2"));
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", {{"assignedUser", {{{"id", "u2"}}}}}}}}));
  // Ben was added in the step before, and only Dana's id may appear in this removal: removing one
  // assignee does not send the rest of the list.
  ASSERT_TRUE(press("task_inspector_assignee_remove_user-a"));
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(),
            (std::vector<Json>{{{"set", Json::object()}, {"remove", {{"assignedUser", {{{"id", "user-a"}}}}}}}}));

  // The start date's button opens a dialog for the whole range, so clearing and saving there
  // removes both ends in one write.
  ASSERT_TRUE(press("task_inspector_start_date"));
  ASSERT_TRUE(waitFor("date_range_clear"));
  ASSERT_TRUE(press("date_range_clear"));
  ASSERT_TRUE(press("date_range_save"));
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(),
            (std::vector<Json>{{{"set", Json::object()}, {"remove", {{"timeStart", true}, {"timeEnd", true}}}}}));
  EXPECT_EQ(textOf("task_inspector_start_date_label"), "Not set");
  EXPECT_EQ(textOf("task_inspector_end_date_label"), "Not set");
  EXPECT_FALSE(find("task_inspector_start_date_clear")) << "no clear button while unset";

  ASSERT_TRUE(press("task_inspector_link"));
  ASSERT_TRUE(waitFor("task_inspector_link_menu"));
  // Of the eight stored tasks five remain, sorted by name. Finished and cancelled ones may still
  // be linked; leaving out Cure keeps two tasks from waiting on each other.
  EXPECT_EQ(textsUnder("task_inspector_link_menu"),
            (std::vector<std::string>{"Approved one", "Cancelled one", "Due today", "Late task", "Scaffold"}))
      << "neither itself, nor Formwork (linked), nor Cure (waits on it)";
  ASSERT_TRUE(press("task_inspector_link_option_x"));
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", {{"dependencyLineItems", {{{"id", "x"}}}}}}}}));
  ASSERT_TRUE(press("task_inspector_upstream_remove_a"));
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(),
            (std::vector<Json>{{{"set", Json::object()}, {"remove", {{"dependencyLineItems", {{{"id", "a"}}}}}}}}));
  EXPECT_FALSE(toast()) << "nothing failed";
}

TEST_F(TaskPanelWindowTest, DeleteAsksFirstThenRemovesTheTaskAndClosesEveryInspector) {
  inspect("x");
  // Opens another task and then "x" again, so that more than one panel has been opened and the
  // delete must clear them all, not just the top one.
  container_.notifier(panelControllerProvider).open(std::make_shared<TaskPanel>("p1", "a"));
  settle();
  container_.notifier(panelControllerProvider).open(std::make_shared<TaskPanel>("p1", "x"));
  ASSERT_TRUE(waitFor("task_inspector_delete"));
  // Emptied before the dialog opens, so the check after cancelling covers everything sent since
  // the first press.
  backend_.clearRequests();
  ASSERT_TRUE(press("task_inspector_delete"));
  ASSERT_TRUE(waitFor("task_inspector_delete_confirm_card"));
  EXPECT_EQ(textOf("task_inspector_delete_confirm_title"), "Delete this task?");
  EXPECT_EQ(textOf("task_inspector_delete_confirm_message"),
            "\u201cScaffold\u201d will be removed. This cannot be undone.");
  ASSERT_TRUE(press("task_inspector_delete_confirm_cancel"));
  EXPECT_TRUE(backend_.requests().empty()) << "cancelling sends nothing";
  EXPECT_TRUE(find("TaskPanelBody")->is_sensitive());

  ASSERT_TRUE(press("task_inspector_delete"));
  ASSERT_TRUE(waitFor("task_inspector_delete_confirm_confirm"));
  ASSERT_TRUE(press("task_inspector_delete_confirm_confirm"));
  // One held answer means the DELETE has reached the backend and is still waiting, the only span
  // in which the faded form can be observed.
  ASSERT_TRUE(test::runLoopUntil([this] { return deleteHold.held() == 1; }));
  settle();
  Gtk::Widget* form = find("task_inspector_form");
  ASSERT_NE(form, nullptr);
  EXPECT_DOUBLE_EQ(form->get_opacity(), 0.6) << "faded while the delete runs";
  EXPECT_FALSE(form->is_sensitive()) << "and inert";
  deleteHold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(panelControllerProvider).inspector.empty(); }));
  settle();
  // Collected only for the failure message, to show which extra request broke the count of one.
  std::string sentNow;
  for (const auto& request : backend_.requests()) sentNow += request.method + " " + request.path + "; ";
  // Exactly one request: the list and the deleted task are not fetched again after the delete.
  ASSERT_EQ(backend_.requests().size(), 1u) << sentNow;
  EXPECT_EQ(backend_.requests().front().method, "DELETE");
  EXPECT_EQ(backend_.requests().front().path, std::string(kIssuesPath) + "/x");
  EXPECT_TRUE(logged("Task \"Scaffold\" deleted"));
  EXPECT_EQ(toast(), (CadixToastEvent{.title = "Task deleted", .subtitle = "Scaffold"}));
  EXPECT_FALSE(find("TaskPanelBody"));
}

TEST_F(TaskPanelWindowTest, WhileTheListAndTheTaskLoadTheBodyShowsTheLoadingRing) {
  // Set before opening, so the first reads are already held.
  readHold = test::FakeHold();
  open("/cadix/projects/p1/flow?inspect=task:p1:t");
  ASSERT_TRUE(waitFor("cadix_inline_loading"));
  EXPECT_FALSE(find("task_inspector_not_found"));
  // The waiting answers carry copies of this hold, and releasing it here lets them go together.
  readHold->release();
  ASSERT_TRUE(test::runLoopUntil([this] { return nameField() && nameField()->get_text() == "Pour slab"; }));
  settle();
  EXPECT_FALSE(find("cadix_inline_loading"));
}

TEST_F(TaskPanelWindowTest, AnUnknownTaskSaysSoAndRetryFetchesBothAgain) {
  // Opening a known task first loads the list, so the next link asks for an id that a loaded list
  // does not contain.
  inspect("t");  // the list is held
  open("/cadix/projects/p1/flow?inspect=task:p1:missing");
  ASSERT_TRUE(waitFor("task_inspector_not_found"));
  EXPECT_EQ(textOf("task_inspector_not_found"), "This task could not be found.");
  // The task appears on the server only now, so the inspector can find it solely by asking again.
  stored.push_back({{"id", "missing"}, {"name", "Found at last"}});
  backend_.clearRequests();
  ASSERT_TRUE(press("task_inspector_retry"));
  ASSERT_TRUE(waitFor("task_inspector_name"));
  // One read of the list and one of the task itself: retry must repeat both, and each just once.
  EXPECT_EQ(requestsTo(kIssuesPath), 1);
  EXPECT_EQ(requestsTo("/go-api/pm/issues/missing"), 1);
  ASSERT_TRUE(test::runLoopUntil([this] { return nameField() && nameField()->get_text() == "Found at last"; }));
}

TEST_F(TaskPanelWindowTest, TheStatusShowsTheSegmentOrTheCurrentChipAndAFailureTakesItBack) {
  const struct {
    const char* task;
    int selected;  // -1: none
    const char* chip;
  } cases[] = {{"gone", -1, "CURRENTLY: CANCELLED"}, {"ok", 3, ""}, {"x", 0, ""}, {"late", 1, ""}};
  for (const auto& row : cases) {
    inspect(row.task);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(statusSegment(i)->get_active(), i == row.selected) << row.task << " " << i;
    EXPECT_EQ(currentChip(), row.chip) << row.task;
  }
  inspect("gone");
  backend_.clearRequests();
  writesFail = true;
  statusSegment(0)->clicked();
  ASSERT_TRUE(waitForWrite());
  EXPECT_EQ(writes(), (std::vector<Json>{{{"set", {{"status", "BACKLOG"}}}}}));
  // The request is logged before its failure has been handled, so the toast needs a wait of its
  // own.
  ASSERT_TRUE(test::runLoopUntil([this] { return toast().has_value(); }));
  settle();
  EXPECT_EQ(toast(), (CadixToastEvent{.title = "Status not saved"}));
  EXPECT_EQ(currentChip(), "CURRENTLY: CANCELLED") << "the old status is back";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(statusSegment(i)->get_active()) << i;
}

TEST_F(TaskPanelWindowTest, AFailedWriteSaysUpdateFailedAndTheFieldShowsTheStoredValue) {
  // Counts the lines instead of looking for one, because the log still holds the first round's
  // failure when the second round starts.
  const auto failures = [] {
    const auto lines = test::bufferedLogMessages();
    return std::ranges::count_if(
        lines, [](const std::string& line) { return line.starts_with("Task update failed for t: "); });
  };
  // Both rounds matter because a focused field otherwise keeps its text when the task changes; a
  // refused name has to leave it all the same.
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "typed into the focused field" : "set on a field without the focus");
    const auto before = failures();
    inspect("t");
    writesFail = true;
    backend_.clearRequests();
    if (focused) {
      window_->present();
      nameField()->grab_focus();
      // `is_focus` asks only whether the field is the focus widget of its window, so this wait
      // does not depend on the window manager making the window active.
      ASSERT_TRUE(test::runLoopUntil([this] { return nameField()->is_focus(); }));
    } else {
      window_->unset_focus();
    }
    nameField()->set_text("Pour deck");
    nameField()->activate();
    ASSERT_TRUE(waitForWrite());
    // The toast of the first round may still be there in the second, so the rising count is what
    // proves that this round's write failed.
    ASSERT_TRUE(test::runLoopUntil([&] { return failures() > before && toast().has_value(); }));
    settle();
    EXPECT_EQ(toast(), (CadixToastEvent{.title = "Update failed", .subtitle = "The change was not saved."}));
    EXPECT_EQ(nameField()->get_text(), "Pour slab") << "the refused name leaves the field";
    nameField()->set_text("   ");
    nameField()->activate();
    settle();
    EXPECT_EQ(nameField()->get_text(), "Pour slab") << "an emptied name restores the stored one";
    // Reset by hand, since both rounds share one fixture and the flag is not set back between
    // them.
    writesFail = false;
  }
}

TEST_F(TaskPanelWindowTest, AWriteThatFailsAfterTheInspectorClosedIsLoggedAndShowsNothing) {
  inspect("t");
  writesFail = true;
  backend_.clearRequests();
  nameField()->set_text("Pour deck");
  nameField()->activate();
  // Closed straight after the activation with no run of the main loop between them, so the failure
  // comes back when the inspector has already been told to close.
  container_.notifier(panelControllerProvider).closeInspector();
  ASSERT_TRUE(test::runLoopUntil([this] {
    const auto lines = test::bufferedLogMessages();
    return std::ranges::any_of(lines,
                               [](const std::string& line) { return line.starts_with("Task update failed for t: "); });
  }));
  settle();
  EXPECT_FALSE(find("TaskPanelBody"));
  EXPECT_FALSE(writes().empty()) << "the write that started went out";
  EXPECT_FALSE(toast()) << "no toast for a body that is gone";
}

TEST_F(TaskPanelWindowTest, AFocusedFieldKeepsWhatIsTypedWhenANewVersionArrives) {
  inspect("t");
  window_->present();
  nameField()->grab_focus();
  // `has_focus` is true only when the window really has the keyboard, which some displays do not
  // grant; after three seconds the test is skipped instead of failed.
  if (!test::runLoopUntil([this] { return nameField()->has_focus(); }, std::chrono::seconds(3))) {
    GTEST_SKIP() << "the window manager gave the window no focus";
  }
  nameField()->set_text("Pour sl");
  // Typed without moving the focus, so this text is the counterpart to the name and must give way
  // to the server's version.
  descriptionField()->get_buffer()->set_text("Typed elsewhere");
  stored[0]["name"] = "Renamed on the server";
  stored[0]["description"] = "New on the server";
  // Reloads through the provider, as a refresh from elsewhere would, without any action in the
  // inspector.
  test::runUntilComplete(container_.notifier(issueProvider("p1")).reload());
  settle();
  EXPECT_EQ(nameField()->get_text(), "Pour sl") << "the focused field keeps its text";
  EXPECT_EQ(descriptionField()->get_buffer()->get_text(), "New on the server") << "the other follows the task";
}

TEST_F(TaskPanelWindowTest, TheEndOfAnInProgressTaskThatEndedYesterdayIsMarkedOverdue) {
  inspect("late");
  EXPECT_TRUE(find("task_inspector_end_date")->get_style_context()->has_class("task_inspector_overdue"));
  // The end has a fixed time of day and may already have passed when the test runs. The mark must
  // therefore go by the day and not by the moment.
  inspect("due");
  EXPECT_FALSE(find("task_inspector_end_date")->get_style_context()->has_class("task_inspector_overdue"))
      << "an end today is not late";
}

TEST_F(TaskPanelWindowTest, ALinkRowOpensThatTasksInspectorOnTopAndTheDownstreamShowsTheWaitingTask) {
  // The link lists the panels from oldest to newest, so "t" is on top and its row for "a" is the
  // one clicked.
  open("/cadix/projects/p1/flow?inspect=task:p1:c,task:p1:x,task:p1:t");
  ASSERT_TRUE(waitFor("task_inspector_upstream_row_a"));
  test::clickAt(*find("task_inspector_upstream_row_a"));
  ASSERT_TRUE(test::runLoopUntil([this] { return location().ends_with("task:p1:a"); })) << location();
  settle();
  // Opening "a" would make c, x, t, a; only three are kept, so "c" is dropped from the front.
  EXPECT_EQ(location(), "/cadix/projects/p1/flow?inspect=task:p1:x,task:p1:t,task:p1:a") << "the oldest of four went";
  ASSERT_TRUE(waitFor("task_inspector_downstream_row_t"));
  EXPECT_EQ(textOf("task_inspector_downstream_row_t_label"), "Pour slab")
      << "A's downstream lists the task waiting on it";
  EXPECT_EQ(textOf("task_inspector_upstream_empty"), "No upstream dependencies.");
}

// For a reviewer's eye: docked at 1280 with the current-status chip and the link menu, over the page at 800, in
// both themes.
TEST_F(TaskPanelWindowTest, Screenshots) {
  // The pictures are taken for looking at and are not compared here; the test fails only if an
  // inspector or the link menu does not show.
  for (const tessarel::Brightness brightness : {tessarel::Brightness::light, tessarel::Brightness::dark}) {
    const std::string theme = brightness == tessarel::Brightness::light ? "light" : "dark";
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, brightness));
    inspect("gone", 1280);
    screenshot("task_inspector_1280_cancelled_" + theme);
    inspect("t", 1280);
    ASSERT_TRUE(press("task_inspector_link"));
    ASSERT_TRUE(waitFor("task_inspector_link_menu"));
    screenshot("task_inspector_1280_link_menu_" + theme);
    inspect("t", 800);
    screenshot("task_inspector_800_" + theme);
  }
}

}  // namespace
}  // namespace cadix::task_inspector_window_test
