/*
 * Describes ten writes of the project hub as table rows, each with steps that open a screen, start
 * the write, rebuild the view and look for the outcome, and hands one row per test to
 * runRebuildDuringWrite. Reads are served by a fake backend from the JSON array `stored`, so the
 * list and a single issue agree. Helpers work the real window through clicks, typing and provider
 * calls, and several rebuild helpers also check that the old widget is gone. The steps run when
 * the runner calls them, but the replies are worked out while the table is built, which is why it
 * is built after SetUp().
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/issue_batch_controller.h"
#include "hub/providers/issue_detail_controller.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/screens/project/tabs/files_tab.h"
#include "hub/widgets/create_project_dialog.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/sandbox.h"

namespace cadix::project_hub_rebuild_during_write_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kIssuesPath = "/go-api/pm/projects/p1/issues";
constexpr int kWide = 1280;

// The same shape serves the stored issues and the replies to a creation; a story differs from a
// task only in `type`.
Json task(const std::string& id, const std::string& name, const std::string& type, const std::string& status) {
  return {{"id", id}, {"name", name}, {"lineItemType", type}, {"status", status}};
}

// Project "p1" of the demo company with the task "t" (Pour slab, in progress), the story "s" (Roof, in progress)
// and the task "x" (Scaffold, in the backlog). Reads answer what `stored` holds; each case holds its write.
class ProjectHubRebuildDuringWriteTest : public CadixModuleWindowTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // A skip in the base SetUp() returns from that function only, so this one has to stop by
    // itself before it touches the fixture's parts.
    if (IsSkipped()) return;
    // A held reply is held: the client's time-out, and so its retry, never comes while the case waits.
    clock_.setAutoAdvance(false);
    answer("/go-api/pm/awaiting", "{}");
    answer("/go-api/pm/projects", R"([{"id": "p1", "name": "Harbour Lofts"}])");
    answer("/go-api/pm/projects/p1/overrides", "[]");
    answer("/go-api/pm/projects/p1/custom-fields", "[]");
    // The company id in this role, c2, is the one whose members are answered next; the two must
    // change together.
    answer("/go-api/companies",
           Json{{"userRoles", Json::array({{{"id", "r1"},
                                            {"role", "OWNER"},
                                            {"status", "ACTIVE"},
                                            {"user", {{"id", "user-a"}}},
                                            {"entity", {{"id", "c2"}, {"userType", "COMPANY"}}}}})}}
               .dump());
    answer("/go-api/companies/c2/members", R"({"userRoles": []})");
    // An issue added to `stored` needs its own answers here. Left to the prefix handler below,
    // "/go-api/pm/issues/y/comments" would be read as an issue with the id "comments" and get a
    // 404.
    for (const char* id : {"t", "s", "x"}) {
      answer(std::string("/go-api/pm/issues/") + id + "/comments", "[]");
      answer(std::string("/go-api/pm/issues/") + id + "/attachments", "[]");
    }
    stored = Json::array({task("t", "Pour slab", "TASK", "IN_PROGRESS"), task("s", "Roof", "STORY", "IN_PROGRESS"),
                          task("x", "Scaffold", "TASK", "BACKLOG")});
    // The body is made when the request comes, not now, so a read reflects `stored` as it is at
    // that moment.
    backend_.on("GET", kIssuesPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = stored.dump()}; });
    backend_.onPrefix("GET", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      // The id is whatever follows the last slash: "/go-api/pm/issues/t" gives "t".
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      for (const Json& entry : stored) {
        if (entry["id"] == id) return FakeResponse{.status = 200, .body = entry.dump()};
      }
      return FakeResponse{.status = 404, .body = R"({"message": "not found"})"};
    });
  }

  // The stored task `id` with `changes` applied, as the backend answers a write of it.
  Json storedWith(const std::string& id, const Json& changes) const {
    // Each `entry` is a copy, so the merge leaves `stored` as it was. For "t" with the status
    // TODAY_ACTIVE the result still has the name "Pour slab" and the type TASK. An id that is not
    // stored gives back the changes alone.
    for (Json entry : stored) {
      if (entry["id"] != id) continue;
      entry.update(changes);
      return entry;
    }
    return changes;
  }
  FakeResponse answering(const std::string& id, const Json& changes) const {
    return FakeResponse{.status = 200, .body = storedWith(id, changes).dump()};
  }

  // The project's task flow as a list, `width` wide.
  void openList(int width = kWide) {
    open("/cadix/projects/p1/flow", width);
    // A failed ASSERT returns only from the function it stands in; the wrapper makes this one stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(mode(2));
    ASSERT_TRUE(waitFor("issue_card_t"));
  }
  // The flow's mode at `index` of Flow, Board and List, as its segment is pressed.
  void mode(int index) {
    // Looked up within the flow's controls because segment names repeat: the inspector's status
    // has a "cadix_segment_2" too.
    auto* segment = dynamic_cast<Gtk::Button*>(inside("flow_controls", "cadix_segment_" + std::to_string(index)));
    ASSERT_NE(segment, nullptr);
    // Emits the button's signal directly, without the pointer events that click() sends.
    segment->clicked();
    settle();
  }
  // The widget `name` inside the widget `within`.
  Gtk::Widget* inside(const std::string& within, const std::string& name) {
    // Gives null when the outer widget is missing, which click(), enter() and entryText() accept,
    // so calls can be nested without a check.
    Gtk::Widget* root = find(within);
    return root ? test::findWidgetByName(*root, name) : nullptr;
  }
  // A click through the X server, as a user's: nothing on a control that is off. Whether it clicked.
  bool click(Gtk::Widget* control) {
    // is_sensitive() also takes the parents into account, so a control inside a disabled form
    // counts as off.
    if (!control || !control->is_sensitive()) return false;
    test::clickAt(*control, 4, 4);
    settle();
    return true;
  }
  // A click on `control` and then on the option of the picker it opened.
  void pick(Gtk::Widget* control, const std::string& option) {
    // The option is pressed only after the picker has shown it; when the control is off, no picker
    // is waited for.
    if (click(control) && waitFor(option)) press(option);
  }
  // Selection mode and out of it again: the list's side pane goes and comes back built anew, with `shown` in it.
  void paneRebuild(const std::string& shown) {
    // The watch has to be set on the pane before selection mode starts, since afterwards that
    // widget may no longer exist.
    test::GoneWatch old(*find("pane_holder"));
    // Selects "x", which no row writes to, so the selection does not involve the issue under test.
    select("x");
    ASSERT_TRUE(press("selection_cancel"));
    ASSERT_TRUE(waitFor(shown));
    // Without this check a pane that was merely hidden and shown again would pass, and the row
    // would not have tested a rebuild.
    EXPECT_TRUE(old.gone()) << "the pane was built anew";
  }
  // The flow's mode switched to the board and back to the list: the list and its cards are built anew.
  void modeSwitch() {
    test::GoneWatch old(*find("issue_list_p1"));
    ASSERT_NO_FATAL_FAILURE(mode(1));
    // Waiting for the board makes sure the list was really left before the mode goes back to it.
    ASSERT_TRUE(waitFor("board_body"));
    ASSERT_NO_FATAL_FAILURE(mode(2));
    ASSERT_TRUE(waitFor("issue_t")) << "the row of the task";
    EXPECT_TRUE(old.gone()) << "the list was built anew";
  }
  // The stack of inspectors changed and back: the panel host builds the inspector `body` anew.
  void stackChange(const std::string& body = "TaskPanelBody") {
    test::GoneWatch old(*find(body));
    // A second task is put on top of the inspector under test and then popped, which leaves the
    // stack as it was but the body replaced.
    container_.notifier(panelControllerProvider).open(std::make_shared<TaskPanel>("p1", "x"));
    settle();
    container_.notifier(panelControllerProvider).popInspector();
    ASSERT_TRUE(waitFor(body));
    EXPECT_TRUE(old.gone()) << "the inspector was built anew";
  }
  // A file in the sandbox, as a user drops it.
  static std::string droppedFile(const std::string& name) {
    const std::filesystem::path path = test::sandboxDir() / "rebuild_during_write" / name;
    // The folder may not exist yet; one that is already there is no error. The file itself must be
    // real, as the upload is given its path: "plan.pdf" gets the content "%PDF-1.4 plan.pdf".
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "%PDF-1.4 " << name;
    return path.string();
  }
  // The issue as the project's list holds it now.
  std::shared_ptr<tessarel::LineItem> listed(const std::string& id) {
    // The pointer is null while the list has no value, for instance before its first load; callers
    // get null then, as for an id that is not in the list.
    if (const auto* issues = container_.read(issueProvider("p1")).value()) {
      for (const auto& issue : *issues) {
        if (issue->id == id) return issue;
      }
    }
    return nullptr;
  }
  // The text of the entry or text view `widget`, else "".
  std::string entryText(Gtk::Widget* widget) {
    if (auto* view = dynamic_cast<Gtk::TextView*>(widget)) return view->get_buffer()->get_text();
    auto* entry = dynamic_cast<Gtk::Entry*>(widget);
    return entry ? std::string(entry->get_text()) : std::string();
  }
  // Types `text` into the entry or text view `name` as a user does: with the focus in it.
  void typeInto(const std::string& name, const std::string& text) {
    // The focus first, settled: its arrival must not look like leaving a field that was typed into.
    window_->present();
    settle();
    Gtk::Widget* field = find(name);
    ASSERT_NE(field, nullptr) << name;
    field->grab_focus();
    settle();
    // Looked up a second time because handling the focus may have replaced the widget, and the
    // earlier pointer would then dangle.
    field = find(name);
    ASSERT_NE(field, nullptr) << name;
    if (auto* view = dynamic_cast<Gtk::TextView*>(field)) {
      // Replaces the whole text, here and for an entry, so a later call with a longer text does
      // not append to the earlier one.
      view->get_buffer()->set_text(text);
    } else {
      auto* entry = dynamic_cast<Gtk::Entry*>(field);
      ASSERT_NE(entry, nullptr) << name;
      entry->set_text(text);
    }
    test::pumpEvents();
  }
  void enter(Gtk::Widget* widget) {
    auto* entry = dynamic_cast<Gtk::Entry*>(widget);
    // activate() acts as the Enter key does. The check keeps it from submitting a field that is
    // switched off, which a user could not do either.
    if (entry && entry->is_sensitive()) entry->activate();
    settle();
  }
  // The row of `id` tapped: its issue opens in the list's side pane.
  void openInPane(const std::string& id) {
    // Each row's card has the same name, so the search starts from the row, whose name carries the
    // id.
    Gtk::Widget* card = inside("issue_" + id, "issue_row_card");
    ASSERT_NE(card, nullptr) << id;
    test::clickAt(*card, 60, 10);
    settle();
  }
  // The list's selection bar over the task `id`, as a long press leaves it.
  void select(const std::string& id) {
    // Selection is state of the controller keyed by the list's name, so it is set there and the
    // bar follows from it. That state lies outside the list's widgets.
    container_.notifier(issueBatchControllerProvider("issue_list_p1")).update([&id](IssueListViewState& state) {
      state.enterSelection(id);
    });
    ASSERT_TRUE(waitFor("task_selection_bar"));
  }

  // One row per screen of the project hub that writes.
  std::vector<test::RebuildDuringWriteCase> cases();

  // How many toasts on screen read `text`: the shared ones and the module's message bars.
  int toastsReading(const std::string& text) {
    int count = 0;
    // A std::function rather than a plain lambda, because the visitor calls itself for the
    // children.
    std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
      auto* label = dynamic_cast<Gtk::Label*>(&widget);
      const std::string name = widget.get_name();
      if (label && (name == "toast_text" || name == "cadix_toast_text") && label->get_text() == text) ++count;
      if (auto* box = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : box->get_children()) visit(*child);
      }
    };
    visit(*window_);
    // A count and not a yes or no, so that an outcome announced twice gives 2 and can be told from
    // one announced once.
    return count;
  }

  // What reads answer. The held writes do not change it, so a new name, status or issue that a row
  // finds afterwards came from the write and not from a fresh read.
  Json stored;
  // Built on the base class's `backend_`, which is constructed before this member and destroyed
  // after it.
  test::FakeUploadStorage storage_{backend_};
};

// The steps capture `this`, so the rows must not outlive the fixture. Steps that a row leaves out
// keep their defaults, as where nothing more is typed during the write. The fields have to be
// named in the order the struct declares them.
std::vector<test::RebuildDuringWriteCase> ProjectHubRebuildDuringWriteTest::cases() {
  // The same issue is written at two addresses: the card and the inspector use the project's path,
  // the issue detail and the selection bar the path by issue id. A row with the wrong one would
  // hold a request that never comes.
  const std::string itemPath = std::string(kIssuesPath) + "/";
  return {
      {.name = "an issue card's status, the flow's mode switched away and back",
       .method = "PUT",
       .path = itemPath + "t",
       .reply = answering("t", {{"status", "TODAY_ACTIVE"}}),
       .open = [this] { openList(); },
       .press = [this] { pick(inside("issue_card_t", "issue_card_status"), "status_picker_option_TODAY_ACTIVE"); },
       .rebuild = [this] { modeSwitch(); },
       .outcomesShown =
           [this] {
             // Found anew, since the card from before the rebuild is gone. The status control must
             // be usable again as well as the list updated; a control left switched off gives 0.
             Gtk::Widget* status = inside("issue_card_t", "issue_card_status");
             const auto issue = listed("t");
             return status && status->is_sensitive() && issue &&
                            issue->status == tessarel::ProcessingStatus::todayActive
                        ? 1
                        : 0;
           }},
      {.name = "the inspector's name, its stack changed",
       .method = "PUT",
       .path = itemPath + "t",
       .reply = answering("t", {{"name", "Pour deck"}}),
       .open =
           [this] {
             open("/cadix/projects/p1/flow?inspect=task:p1:t");
             ASSERT_TRUE(waitFor("task_inspector_name"));
             // The written name is typed before the press. What is typed on afterwards, "Pour deck
             // east", must stay in the field while the list takes "Pour deck" from the reply.
             typeInto("task_inspector_name", "Pour deck");
           },
       .press = [this] { enter(find("task_inspector_name")); },
       .rebuild = [this] { stackChange(); },
       .typeOn = [this] { typeInto("task_inspector_name", "Pour deck east"); },
       .typed = [this] { return entryText(find("task_inspector_name")); },
       .typedAfter = "Pour deck east",
       .outcomesShown = [this] { return listed("t") && listed("t")->name == "Pour deck" ? 1 : 0; }},
      {.name = "the inspector's status, its stack changed",
       .method = "PUT",
       .path = itemPath + "t",
       .reply = answering("t", {{"status", "TODAY_ACTIVE"}}),
       .open =
           [this] {
             open("/cadix/projects/p1/flow?inspect=task:p1:t");
             ASSERT_TRUE(waitFor("task_inspector_status"));
           },
       .press = [this] { click(inside("task_inspector_status", "cadix_segment_2")); },
       .rebuild = [this] { stackChange(); },
       .outcomesShown =
           [this] {
             // Three things have to hold together: the segment is the chosen one, it can be
             // pressed again, and the list has the new status.
             auto* today = dynamic_cast<Gtk::ToggleButton*>(inside("task_inspector_status", "cadix_segment_2"));
             return today && today->get_active() && today->is_sensitive() && listed("t") &&
                            listed("t")->status == tessarel::ProcessingStatus::todayActive
                        ? 1
                        : 0;
           }},
      {.name = "the issue detail's name in the list's pane, the pane hidden by selection mode and back",
       .method = "PUT",
       .path = "/go-api/pm/issues/t",
       .reply = answering("t", {{"name", "Pour deck"}}),
       .open =
           [this] {
             openList();
             openInPane("t");
             ASSERT_TRUE(waitFor("issue_name"));
             // The name is plain until pressed; only then is there an entry to type into.
             ASSERT_TRUE(press("issue_name"));
             ASSERT_TRUE(waitFor("issue_name_entry"));
             typeInto("issue_name_entry", "Pour deck");
           },
       .press = [this] { click(find("issue_name_save")); },
       .rebuild = [this] { paneRebuild("issue_name_entry"); },
       .typeOn = [this] { typeInto("issue_name_entry", "Pour deck east"); },
       .typed = [this] { return entryText(find("issue_name_entry")); },
       .typedAfter = "Pour deck east",
       .outcomesShown =
           [this] {
             const auto& detail = container_.read(issueDetailProvider("t"));
             // Two checks before the name is read: the provider may have no value yet, and the
             // value may itself be empty.
             return detail.value() && *detail.value() && (*detail.value())->name == "Pour deck" ? 1 : 0;
           }},
      {.name = "the selection bar's status, the flow's mode switched away and back",
       .method = "PUT",
       .path = "/go-api/pm/issues/t",
       .reply = answering("t", {{"status", "TODAY_ACTIVE"}}),
       .open =
           [this] {
             openList();
             // Only "t" is selected, which is why the toast expected below speaks of 1 task.
             select("t");
           },
       .press = [this] { pick(find("selection_set_status"), "status_picker_option_TODAY_ACTIVE"); },
       .rebuild =
           [this] {
             modeSwitch();
             // The bar has to come back after the list is rebuilt, which shows that the selection
             // outlived the widgets that displayed it.
             ASSERT_TRUE(waitFor("task_selection_bar"));
           },
       .outcomesShown = [this] { return toastsReading("Updated 1 tasks"); }},
      {.name = "a comment, the pane hidden by selection mode and back",
       .method = "POST",
       .path = "/go-api/pm/issues/t/comments",
       .reply = FakeResponse{.status = 201,
                             .body = R"({"id": "m1", "content": "Roof dry", "createdAt": "2026-03-05T01:00:00.000Z"})"},
       .open =
           [this] {
             openList();
             openInPane("t");
             ASSERT_TRUE(waitFor("comment_composer"));
             // The comment sent is "Roof dry". The reply's id, m1, names the tile looked for at
             // the end; the stored comments stay empty, so a tile can only stem from this write.
             // The longer text typed afterwards must remain in the composer.
             typeInto("comment_composer", "Roof dry");
           },
       .press = [this] { click(find("comment_send")); },
       .rebuild = [this] { paneRebuild("comment_composer"); },
       .typeOn = [this] { typeInto("comment_composer", "Roof dry, gutters next"); },
       .typed = [this] { return entryText(find("comment_composer")); },
       .typedAfter = "Roof dry, gutters next",
       .outcomesShown = [this] { return find("comment_tile_m1") ? 1 : 0; }},
      {.name = "a quick-add subtask, the pane hidden by selection mode and back",
       .method = "POST",
       .path = kIssuesPath,
       .reply = FakeResponse{.status = 201, .body = task("n1", "Flash the valley", "TASK", "BACKLOG").dump()},
       .open =
           [this] {
             openList();
             openInPane("s");
             ASSERT_TRUE(waitFor("quick_add_subtask_field_s"));
             // Nothing more is typed in this row, so the rebuilt field has to end up empty: text
             // that came back after a successful write could be sent again. The new issue is
             // recognised by the reply's id, n1.
             typeInto("quick_add_subtask_field_s", "Flash the valley");
           },
       .press = [this] { enter(find("quick_add_subtask_field_s")); },
       .rebuild = [this] { paneRebuild("quick_add_subtask_field_s"); },
       .typed = [this] { return entryText(find("quick_add_subtask_field_s")); },
       .typedAfter = "",
       .outcomesShown = [this] { return listed("n1") ? 1 : 0; }},
      {.name = "a task created under a card, the list behind its dialog built anew",
       .method = "POST",
       .path = kIssuesPath,
       .reply = FakeResponse{.status = 201, .body = task("n2", "Valley flashing", "TASK", "BACKLOG").dump()},
       .open =
           [this] {
             openList();
             // The dialog starts from the story's card but is not part of the list, so switching
             // modes rebuilds what lies behind it. The row succeeds only when the dialog has
             // closed and n2 is in the list.
             click(inside("issue_card_s", "issue_card_add_subtask"));
             ASSERT_TRUE(waitFor("create_task_name_field"));
             typeInto("create_task_name_field", "Valley flashing");
           },
       .press = [this] { click(find("create_task_confirm")); },
       .rebuild = [this] { modeSwitch(); },
       .outcomesShown = [this] { return !find("create_task_dialog") && listed("n2") ? 1 : 0; }},
      {.name = "the project's files, a file dropped, its stack changed",
       .method = "POST",
       .path = "/go-api/pm/projects/p1/files",
       .reply = FakeResponse{.status = 201, .body = R"({"id": "new"})"},
       .open =
           [this] {
             // These answers are needed by this row alone. The id "new" in the two index paths is
             // the one the held upload's reply gives, so they have to agree.
             answer("/go-api/pm/projects/p1/files", R"({"files": []})");
             answer("/go-api/user/files", R"({"files": []})");
             answer("/go-api/assessment/p1/file/new/index", "{}", 202, "POST");
             answer("/go-api/files/new/index", "{}", 202, "POST");
             open("/cadix/projects/p1/flow?inspect=documents:p1");
             ASSERT_TRUE(waitFor("project_documents_p1"));
           },
       .press =
           [this] {
             auto* files = dynamic_cast<FilesTab*>(find("project_documents_p1"));
             ASSERT_NE(files, nullptr);
             // Hands the path over directly, in place of a drag from another window. The rebuild
             // then replaces this very tab while its upload is under way, so `files` is not kept
             // beyond this step.
             files->uploadDropped({droppedFile("plan.pdf")});
             settle();
           },
       .rebuild = [this] { stackChange("project_documents_p1"); },
       .outcomesShown = [this] { return toastsReading("Uploaded 1 file."); }},
      {.name = "a project created, the theme changed",
       .method = "POST",
       .path = "/go-api/pm/projects",
       .reply = FakeResponse{.status = 201, .body = R"({"id": "prj-new", "name": "Kitchen refit"})"},
       .open =
           [this] {
             // The dialog is opened from a card, but its work is tied to the window's scope, which
             // does not end when that card goes.
             openList();
             // From inside the module's page, as the portfolio's "+ Project" opens it.
             tessarel::platform::spawn(tessarel::platform::widgetScope(*window_),
                                       showCreateProjectDialog(*find("issue_card_t"), container_));
             ASSERT_TRUE(waitFor("project_name_field"));
             typeInto("project_name_field", "Kitchen refit");
           },
       .press = [this] { click(find("create_project_confirm")); },
       .rebuild =
           [this] {
             // The rebuild here comes from restyling the whole screen, so no widget is watched for
             // its end; the row only asks that the dialog has closed.
             tessarel::ThemeStyleProvider::applyToScreen(
                 tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
             settle();
           },
       .outcomesShown = [this] { return find("create_project_dialog") ? 0 : 1; }},
  };
}

// The number of rows in cases(). It is written out because the parameters are made before any
// fixture exists to build the table.
constexpr int kCases = 10;

TEST_P(ProjectHubRebuildDuringWriteTest, AWriteSurvivesTheRebuildOfItsViewOnceAndKeepsWhatWasTyped) {
  const std::vector<test::RebuildDuringWriteCase> rows = cases();
  // A row added or removed without changing `kCases` fails here, in each test, instead of being
  // left out unnoticed. It also keeps the index below within the table.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCases));
  // Each test builds the whole table for its own fixture and runs just the row its parameter
  // names.
  test::runRebuildDuringWrite(backend_, rows[static_cast<std::size_t>(GetParam())]);
}

// The end of the range is excluded, so the parameters are 0 to 9, one for each row.
INSTANTIATE_TEST_SUITE_P(EveryWriteOfTheProjectHub, ProjectHubRebuildDuringWriteTest, testing::Range(0, kCases));

}  // namespace
}  // namespace cadix::project_hub_rebuild_during_write_test
