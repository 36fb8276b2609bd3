/*
 * Runs the hub's issue pages and the project's files tab in a GTK window against a fake backend.
 * The fixture's handlers look at `issues` and the two failure flags when a request arrives, so a
 * change a test makes to them shows in the next answer. Accepted writes are merged into `issues`,
 * and later reads return the result. A test opens a route or packs a widget by hand, waits for
 * widgets by name, presses them, and then compares what the window shows with the requests the
 * backend received.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hub/features/project_hub/list/issue_detail_pane.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/screens/project/tabs/files_tab.h"
#include "hub/screens/project/tabs/scoped_tabbed_detail_view.h"
#include "hub/widgets/markdown_editor.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/editor_state.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "shared/src/widgets/markdown_view.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/sandbox.h"

namespace cadix::issue_scoped_pages_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// Project "p1": sprint "sp" with the tasks "c1" and "c2" (its children by the list's parent links, "c1" done), "g1"
// under "c1", and "loop" whose parent is "g1" while "g1" is listed again under "loop" (a cycle); a childless sprint
// "leaf" without a name or description; a task "t". The backend keeps each issue as the writes leave it and answers
// the whole issue; `failWrites` makes them 400.
class IssueScopedPagesWindowTest : public CadixModuleWindowTest {
 protected:
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    // GoogleTest's skip leaves just the function it is called in, so a skip in the base set-up
    // comes back here. Without this return the rest would run on a half-prepared fixture.
    if (IsSkipped()) return;
    issues["sp"] = {
        {"id", "sp"},
        {"name", "Sprint 4"},
        {"lineItemType", "SPRINT"},
        {"status", "IN_PROGRESS"},
        {"description", "Roof first"},
        {"childLineItems", Json::array({{{"id", "c1"}, {"lineItemType", "TASK"}, {"status", "SUCCEEDED"}},
                                        {{"id", "c2"}, {"lineItemType", "TASK"}, {"status", "NOT_STARTED"}}})}};
    // The absent name and description matter: the tests expect the placeholder "Unnamed sprint"
    // and, on the first save, an empty metadata block.
    issues["leaf"] = {{"id", "leaf"}, {"lineItemType", "SPRINT"}, {"status", "BACKLOG"}};
    issues["t"] = {{"id", "t"}, {"name", "Fit gutters"}, {"lineItemType", "TASK"}};
    const Json sprint = {{"id", "sp"}};
    // "g1" is listed before its parent "c1", and "c1" after the sprint, so an order of children
    // first cannot come from copying the list's order. The parent links alone give it.
    answer("/go-api/pm/projects/p1/issues",
           Json::array({{{"id", "g1"}, {"name", "Seal joints"}, {"parentLineItem", {{"id", "c1"}}}},
                        {{"id", "sp"}, {"name", "Sprint 4"}, {"lineItemType", "SPRINT"}},
                        {{"id", "c1"}, {"name", "Strip tiles"}, {"parentLineItem", sprint}},
                        {{"id", "c2"}, {"name", "Lay membrane"}, {"parentLineItem", sprint}},
                        {{"id", "loop"}, {"name", "Recheck"}, {"parentLineItem", {{"id", "g1"}}}},
                        {{"id", "g1"}, {"name", "Seal joints"}, {"parentLineItem", {{"id", "loop"}}}},
                        {{"id", "t"}, {"name", "Fit gutters"}}})
               .dump());
    answer("/go-api/pm/projects", "[]");
    // The prefix also catches the paths below an issue, so the rest of the path decides:
    // ".../issues/sp" leaves "sp", ".../issues/sp/comments" leaves "sp/comments". The comment
    // cases come before `failReads`, which therefore leaves comment threads readable.
    backend_.onPrefix("GET", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
      if (id == "sp/comments") {
        return FakeResponse{
            .status = 200,
            .body = Json::array({{{"id", "k1"}, {"content", "Tiles delivered"}, {"sender", "Sam Ng"}}}).dump()};
      }
      if (id.ends_with("/comments")) return FakeResponse{.status = 200, .body = "[]"};
      if (failReads) return FakeResponse{.status = 400, .body = R"({"message":"The issue store is offline"})"};
      // An unknown id gets status 200 with an empty body, which the pane test expects to see as
      // "Issue not found". Asking `contains` first matters because `issues[id]` would insert a
      // null record for that id and then answer "null".
      return FakeResponse{.status = 200, .body = issues.contains(id) ? issues[id].dump() : ""};
    });
    // A write carries its changes under "set", and each key there replaces the same key of the
    // record while the others stay. For "leaf", {"set":{"description":"x"}} changes the
    // description and keeps the type and status. A refusal returns before the merge, so the record
    // is as it was.
    backend_.onPrefix("PUT", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
      if (failWrites) return FakeResponse{.status = 400, .body = R"({"message":"Write refused"})"};
      Json body = Json::parse(request.body);
      for (const auto& [key, value] : body["set"].items()) issues[id][key] = value;
      return FakeResponse{.status = 200, .body = issues[id].dump()};
    });
  }

  // Filters by method alone, so a write to any path counts. An empty result therefore means that
  // no PUT was recorded at all, which is what the test of the blank name relies on.
  std::vector<std::string> puts() const {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") bodies.push_back(request.body);
    }
    return bodies;
  }
  // Throws when the notebook is missing because GoogleTest's ASSERT macros need a function
  // returning void. The exception ends the test with a message instead of a null dereference.
  Gtk::Notebook& tabs() {
    auto* notebook = dynamic_cast<Gtk::Notebook*>(find("scoped_tabs"));
    if (!notebook) throw std::runtime_error("no tabs");
    return *notebook;
  }
  void selectTab(int page) {
    tabs().set_current_page(page);
    settle();
  }
  // The visible flag says nothing about the ancestors: a widget on a notebook page that is not
  // selected can still have it set. Being mapped needs the ancestors to be shown as well, so both
  // are asked.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  // Writes through the editor's state, not through key events. The holder must already be on the
  // page, since the result of `find` is dereferenced; callers wait for it first.
  void typeInto(const std::string& holder, const std::string& text) {
    auto* editor = dynamic_cast<MarkdownEditor*>(test::findWidgetByName(*find(holder), "markdown_editor"));
    if (!editor) throw std::runtime_error("no editor in " + holder);
    tessarel::EditorState& state = *editor->richEditor().textView().state();
    const int last = static_cast<int>(state.blocks().size()) - 1;
    // The column 1 << 20 (1048576) lies far past any text used here, and `clamp` brings it back to
    // the end of the last block. In an editor with one empty block, `last` is 0 and the caret
    // lands at its start, so text is appended in either case.
    state.setSelection(tessarel::Selection::caret(state.clamp({last, 1 << 20})));
    tessarel::insertText(state, text);
    settle();
  }

  // Whole issue records by id, as the GET handler sends them. Tests may edit a record directly to
  // stand for a change made elsewhere, which leaves no PUT in the request log.
  std::map<std::string, Json> issues;
  bool failReads = false;
  bool failWrites = false;
};

TEST_F(IssueScopedPagesWindowTest, ASprintWithChildrenOpensOnItsOverviewAndItsTabsShowTheSubtreeLevelByLevel) {
  open("/cadix/projects/p1/issues/sp", 1280, 900);
  ASSERT_TRUE(waitFor("scoped_tabs"));
  EXPECT_EQ(tabs().get_current_page(), 0);
  for (const char* key : {"tab_scoped_overview", "tab_scoped_list", "tab_scoped_board", "tab_scoped_flow",
                          "tab_scoped_gantt", "tab_scoped_files"})
    EXPECT_TRUE(find(key)) << key;
  EXPECT_TRUE(find("sprint_overview")) << "a sprint's overview is the sprint overview";
  EXPECT_TRUE(find("refresh_scoped_sp"));
  EXPECT_EQ(textOf("issue_detail_title"), "Sprint 4");
  auto* view = dynamic_cast<ScopedTabbedDetailView*>(find("scoped_tabbed_detail_view"));
  ASSERT_TRUE(view);
  // The tabs can be there before the project's issue list has been worked into the subtree, so the
  // count is polled before the order is compared.
  ASSERT_TRUE(test::runLoopUntil([view] { return view->subtree().size() == 4; }));
  std::vector<std::string> ids;
  for (const auto& issue : view->subtree()) ids.push_back(issue->id.value_or(""));
  // Traced by parent links: "sp" gives "c1" and "c2", "c1" gives "g1", "g1" gives "loop", and
  // "loop" leads back to "g1", which is already taken. Without that stop the cycle would never
  // end.
  EXPECT_EQ(ids, (std::vector<std::string>{"c1", "c2", "g1", "loop"})) << "children first, each once";
  EXPECT_FALSE(shown("add_scoped_item_sp")) << "not over the overview";
  EXPECT_FALSE(tabs().get_scrollable()) << "1280 px: the tabs share the bar";
  screenshot("scoped_tabs_1280.png");
  selectTab(1);
  EXPECT_TRUE(shown("add_scoped_item_sp"));
  EXPECT_TRUE(find("issue_list_p1_scoped"));
  screenshot("scoped_tabs_1280_list.png");
  selectTab(2);
  EXPECT_FALSE(shown("add_scoped_item_sp")) << "gone as soon as another tab is chosen";

  // Counted before the press, so the wait sees new requests and not those from opening the page.
  // The issue itself is then expected twice in total: once for the opening and once for the
  // refresh.
  const std::size_t before = backend_.requests().size();
  ASSERT_TRUE(press("refresh_scoped_sp"));
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requests().size() >= before + 2; }));
  EXPECT_EQ(requestsTo("/go-api/pm/issues/sp"), 2);
}

TEST_F(IssueScopedPagesWindowTest, TheTabBarScrollsBelow640PixelsAndFillsFrom640) {
  open("/cadix/projects/p1/issues/sp", 639, 900);
  ASSERT_TRUE(waitFor("scoped_tabs"));
  EXPECT_TRUE(tabs().get_scrollable());
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("scoped_tabs_639_dark.png");
  // A GTK resize takes effect in a later pass of the main loop, so the new tab mode is polled. 639
  // and 640 test the limit from both sides.
  window_->resize(640, 900);
  ASSERT_TRUE(test::runLoopUntil([this] { return !tabs().get_scrollable(); }));
  // With scrolling off, the expand property is what lets the tabs share the spare width of the
  // bar.
  EXPECT_TRUE(tabs().child_property_tab_expand(*tabs().get_nth_page(0)).get_value());
}

TEST_F(IssueScopedPagesWindowTest, AChildlessSprintGetsItsOwnPageAndAnEmptiedNameWithEnterSendsNothing) {
  open("/cadix/projects/p1/issues/leaf", 1280, 900);
  ASSERT_TRUE(waitFor("sprint_leaf_scaffold"));
  EXPECT_EQ(textOf("issue_detail_title"), "Sprint");
  EXPECT_TRUE(find("refresh_sprint_leaf_leaf"));
  EXPECT_EQ(textOf("sprint_name_text"), "Unnamed sprint");
  EXPECT_EQ(textOf("sprint_type_pill_text"), "SPRINT");
  EXPECT_EQ(textOf("progress_chip_text"), "—") << "no leaf tasks";
  EXPECT_FALSE(find("sprint_timer_chip"));
  EXPECT_EQ(textOf("sprint_assign_text"), "Assign");
  ASSERT_TRUE(press("sprint_name"));
  auto* entry = dynamic_cast<Gtk::Entry*>(find("sprint_name_entry"));
  ASSERT_TRUE(entry);
  // The placeholder shown on the page must not become the entry's text, or saving without typing
  // would store "Unnamed sprint" as a real name.
  EXPECT_EQ(std::string(entry->get_text()), "");
  EXPECT_FALSE(find("sprint_name_save")->get_sensitive()) << "nothing to save";
  entry->set_text("   ");
  EXPECT_FALSE(find("sprint_name_save")->get_sensitive());
  // `activate` is what Enter triggers, and it does not pass through the save button. The disabled
  // button alone would not stop a blank name here, so the Enter path is tested separately.
  entry->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("sprint_name_entry") == nullptr; }));
  EXPECT_EQ(textOf("sprint_name_text"), "Unnamed sprint");
  EXPECT_TRUE(puts().empty());
  screenshot("sprint_leaf_1280.png");
}

TEST_F(IssueScopedPagesWindowTest, TheSprintOverviewEndsWithTheAttachmentsAndTheCommentThread) {
  // "sp" has one comment in the fixture and "leaf" gets an empty list, so the two rows cover a
  // filled and an empty thread.
  const struct {
    const char* sprint;
    const char* shows;
  } cases[] = {{"sp", "Tiles delivered"}, {"leaf", "No comments yet"}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.sprint);
    open(std::string("/cadix/projects/p1/issues/") + entry.sprint, 1280, 900);
    ASSERT_TRUE(waitFor("sprint_overview"));
    ASSERT_TRUE(waitFor("comment_thread"));
    Gtk::Widget* overview = find("sprint_overview");
    ASSERT_TRUE(tessarel::test::findWidgetByName(*overview, "attachment_section"));
    ASSERT_TRUE(tessarel::test::findWidgetByName(*overview, "comment_thread"));
    EXPECT_TRUE(showsText("attachment_section", "Attachments"));
    // The thread widget can exist before its comments have been answered, hence a second wait for
    // the text inside it.
    EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return showsText("comment_thread", entry.shows); }));
    screenshot(std::string("sprint_overview_thread_") + entry.sprint + ".png");
  }
}

TEST_F(IssueScopedPagesWindowTest, TheDescriptionGoesOutWithTheEmptyBlockAndAFailedGoalSaveKeepsTheEditor) {
  open("/cadix/projects/p1/issues/leaf", 1280, 900);
  ASSERT_TRUE(waitFor("sprint_overview"));
  clock_.setAutoAdvance(false);
  ASSERT_TRUE(press("sprint_description"));
  ASSERT_TRUE(waitFor("sprint_description_editor"));
  typeInto("sprint_description_editor", "Strip the east side");
  ASSERT_TRUE(press("sprint_description_save"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("sprint_description_editor") == nullptr; }));
  ASSERT_EQ(puts().size(), 1u);
  // The description is stored with a metadata block in an HTML comment behind it. "leaf" had no
  // description and so no stored metadata, which makes the block's object "{}".
  EXPECT_EQ(puts()[0],
            Json({{"set", {{"description", "Strip the east side\n<!-- cadix-meta\n{}\ncadix-meta -->"}}}}).dump());
  ASSERT_TRUE(waitFor("sprint_description_text"));

  ASSERT_TRUE(press("sprint_goal"));
  ASSERT_TRUE(waitFor("sprint_goal_editor"));
  typeInto("sprint_goal_editor", "Dry by Friday");
  // Set before the press, because the handler reads the flag when the PUT arrives.
  failWrites = true;
  ASSERT_TRUE(press("sprint_goal_save"));
  ASSERT_TRUE(waitFor("cadix_toast"));
  // `rfind(prefix, 0)` can match at position 0 alone, so a result of 0 means the message starts
  // with the prefix. The rest is shown if the check fails.
  EXPECT_EQ(textOf("cadix_toast_text").rfind("Failed to update task: ", 0), 0u) << textOf("cadix_toast_text");
  EXPECT_TRUE(find("sprint_goal_editor")) << "the text stays in the editor";
  EXPECT_TRUE(find("sprint_goal_save")->get_sensitive()) << "on again once the write ended";

  // Another page changes the description meanwhile: the description view follows, the goal being typed stays.
  issues["leaf"]["description"] = "Changed elsewhere";
  // The record was changed in the backend's map, behind the page's back. The refresh makes the
  // provider read it while the goal editor is still open with unsaved text.
  test::runUntilComplete(container_.notifier(issueDetailProvider("leaf")).refresh());
  settle();
  ASSERT_TRUE(find("sprint_goal_editor"));
  auto* goal = dynamic_cast<MarkdownEditor*>(test::findWidgetByName(*find("sprint_goal_editor"), "markdown_editor"));
  ASSERT_TRUE(goal);
  EXPECT_EQ(goal->text(), "Dry by Friday");
  auto* description = dynamic_cast<tessarel::MarkdownView*>(find("sprint_description_text"));
  ASSERT_TRUE(description);
  EXPECT_EQ(description->markdown(), "Changed elsewhere");

  failWrites = false;
  ASSERT_TRUE(press("sprint_goal_save"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("sprint_goal_editor") == nullptr; }));
  // The goal lives in the metadata block of the description, so saving it rewrites the whole
  // description. The text in front must be "Changed elsewhere" from the refresh; a save built from
  // the record as it was when the editor opened would bring back "Strip the east side" and lose
  // the other change.
  EXPECT_EQ(puts().back(),
            Json({{"set",
                   {{"description",
                     "Changed elsewhere\n<!-- cadix-meta\n{\"sprintGoal\":\"Dry by Friday\"}\ncadix-meta -->"}}}})
                .dump())
      << "built from the newest record";
  clock_.setAutoAdvance(true);
}

// The pane in a window of its own beside nothing: the states of its body, its header's actions.
TEST_F(IssueScopedPagesWindowTest, ThePaneShowsTheBodyForChildrenTheSprintOverviewMissingAndRetry) {
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(480, 900);
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  window_->add(*holder);
  window_->show_all();
  int closed = 0;
  // "sp" is a sprint and "t" a task, so they get different bodies; "nobody" is not in `issues` and
  // gets the empty answer.
  const struct {
    const char* id;
    const char* shows;
  } cases[] = {{"sp", "sprint_overview"}, {"t", "issue_detail_body"}, {"nobody", "pane_not_found"}};
  for (const auto& c : cases) {
    // The previous pane goes first, because names such as "pane_title" are the same in every pane
    // and a lookup could find the old one.
    for (Gtk::Widget* child : holder->get_children()) holder->remove(*child);
    holder->pack_start(*Gtk::make_managed<IssueDetailPane>(container_, c.id, "p1", [&closed] { ++closed; }), true,
                       true);
    holder->show_all();
    ASSERT_TRUE(waitFor(c.shows)) << c.id;
    EXPECT_EQ(textOf("pane_title"), "Details");
    for (const std::string key : {"refresh_pane_", "open_full_page_", "close_pane_"})
      EXPECT_TRUE(find(key + c.id)) << key << c.id;
  }
  EXPECT_EQ(textOf("pane_not_found"), "Issue not found");
  ASSERT_TRUE(press("close_pane_nobody"));
  EXPECT_EQ(closed, 1);

  // "leaf" has not been opened earlier in this test, so there is no loaded record that could hide
  // the failing read.
  failReads = true;
  for (Gtk::Widget* child : holder->get_children()) holder->remove(*child);
  holder->pack_start(*Gtk::make_managed<IssueDetailPane>(container_, "leaf", "p1", [] {}), true, true);
  holder->show_all();
  ASSERT_TRUE(waitFor("pane_retry"));
  EXPECT_NE(textOf("pane_error_text").find("The issue store is offline"), std::string::npos);
  screenshot("issue_pane_error.png");
  // Cleared before the press, since the retry sends a new read that the handler judges by the
  // flag's value at that moment.
  failReads = false;
  ASSERT_TRUE(press("pane_retry"));
  ASSERT_TRUE(waitFor("sprint_overview"));
  screenshot("issue_pane_sprint.png");
}

// The project's files tab over an overlay, as the documents panel holds it, on a backend whose object store takes
// uploads.
TEST_F(IssueScopedPagesWindowTest, ThreeDroppedFilesWithOneUnsupportedWarnAboutItAndUploadTheOtherTwo) {
  tessarel::test::FakeUploadStorage storage{backend_};
  answer("/go-api/pm/projects/p1/files", R"({"files": []})");
  // The id "new" in this answer is the one the index path below contains, so that request can be
  // made once the file has been registered.
  answer("/go-api/pm/projects/p1/files", R"({"id": "new"})", 201, "POST");
  answer("/go-api/assessment/p1/file/new/index", "{}", 202, "POST");
  answer("/go-api/user/files", R"({"files": []})");
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* tab = Gtk::make_managed<FilesTab>(container_, "p1", std::nullopt);
  overlay->add(*tab);
  window_->add(*overlay);
  window_->show_all();
  ASSERT_TRUE(waitFor("files_empty_state"));
  EXPECT_TRUE(shows("files_empty_state", "No project files yet"));
  screenshot("files_tab_empty_1280.png");
  std::vector<std::string> paths;
  // The unsupported file stands in the middle, so the test also shows that skipping it does not
  // stop the files behind it.
  for (const std::string name : {"plan.pdf", "tool.exe", "site.jpg"}) {
    const std::filesystem::path path = test::sandboxDir() / "dropped" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "bytes of " << name;
    paths.push_back(path.string());
  }
  tab->uploadDropped(paths);
  // No loop pass or wait comes between the call and this check, so `uploadDropped` has to put up
  // the warning before it returns.
  ASSERT_TRUE(find("cadix_toast")) << "the warning comes before any upload ends";
  std::string warning;
  for (const std::string& text : textsUnder("cadix_toast")) warning += text + "|";
  EXPECT_NE(warning.find("tool.exe"), std::string::npos) << warning;
  ASSERT_TRUE(test::runLoopUntil([this] { return shows("cadix_toast", "Uploaded 2 files."); }));
  std::vector<std::string> names;
  // The names come from the requests that register files with the project. Of three paths
  // "tool.exe" drops out, and the other two keep the order in which they were dropped.
  for (const std::string& body : bodiesSent("POST", "/go-api/pm/projects/p1/files"))
    names.push_back(Json::parse(body).value("name", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"plan.pdf", "site.jpg"}));
}

}  // namespace
}  // namespace cadix::issue_scoped_pages_window_test
