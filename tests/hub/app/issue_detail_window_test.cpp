#include <gtest/gtest.h>
#include <gtkmm.h>

#include <map>
#include <string>
#include <vector>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/widgets/issue_type_style.h"
#include "hub/widgets/markdown_editor.h"
#include "platform/state/async_value.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/editor_state.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "tests/hub/app/cadix_module_window_test.h"

namespace cadix::issue_detail_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kBlock = "<!-- cadix-meta\n{\"severity\":\"MAJOR\"}\ncadix-meta -->";

// Project "p1" of the module at "/cadix": a sub-task under a task in a story in an epic, its estimate 1.5 hours and
// one dependency; a bug with a severity block and two children (one approved); a milestone; a task "x" it may depend
// on. The backend keeps each issue as the writes leave it and answers the whole issue; `failWrites` makes them 400.
class IssueDetailWindowTest : public CadixModuleWindowTest {
 protected:
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    const Json epic = {{"id", "e1"}, {"name", "Stormwater"}, {"lineItemType", "EPIC"}};
    const Json story = {{"id", "s1"}, {"name", "East downpipes"}, {"lineItemType", "STORY"}, {"parentLineItem", epic}};
    const Json task = {{"id", "t1"}, {"name", "Order brackets"}, {"lineItemType", "TASK"}, {"parentLineItem", story}};
    issues["sub"] = {
        {"id", "sub"},
        {"name", "Confirm spacing"},
        {"lineItemType", "TASK"},
        {"status", "IN_PROGRESS"},
        {"priority", "HIGH"},
        {"timeEstimated", 5400},
        {"description", std::string("Ask the plumber.\n") + kBlock},
        {"createdAt", "2026-01-02T09:00:00.000Z"},
        {"createdBy", {{"id", "u1"}, {"firstName", "Lena"}, {"lastName", "Ward"}}},
        {"updatedAt", "2026-01-03T09:00:00.000Z"},
        {"parentLineItem", task},
        {"dependencyLineItems", Json::array({{{"id", "d1"}, {"name", "Measure runs"}, {"status", "SUCCEEDED"}}})}};
    issues["bug"] = {{"id", "bug"},
                     {"name", "Downpipe rattles"},
                     {"lineItemType", "BUG"},
                     {"description", kBlock},
                     {"createdBy", {{"id", "u9"}}},
                     {"childLineItems", Json::array({{{"id", "c1"}, {"name", "Add bracket"}, {"status", "APPROVED"}},
                                                     {{"id", "c2"}, {"status", "NOT_STARTED"}}})}};
    issues["ms"] = {{"id", "ms"}, {"name", "Handover"}, {"lineItemType", "MILESTONE"}};
    issues["epic"] = {{"id", "epic"}, {"name", "Roof"}, {"lineItemType", "EPIC"}};
    answer("/go-api/pm/projects/p9/issues", "[]");
    answer("/go-api/pm/projects/p1/issues", Json::array({{{"id", "sub"}},
                                                         {{"id", "d1"}, {"name", "Measure runs"}},
                                                         {{"id", "x"}, {"name", "Fit pipes"}, {"lineItemType", "BUG"}}})
                                                .dump());
    backend_.onPrefix("GET", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
      if (failReads) return FakeResponse{.status = 400, .body = R"({"message":"The issue store is offline"})"};
      FakeResponse response{.status = 200, .body = issues.contains(id) ? issues[id].dump() : ""};
      if (hold) response.hold = *hold;
      return response;
    });
    backend_.onPrefix("PUT", "/go-api/pm/issues/", [this](const FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
      if (failWrites) return FakeResponse{.status = 400, .body = R"({"message":"Write refused"})"};
      Json body = Json::parse(request.body);
      Json& stored = issues[id];
      for (const auto& [key, value] : body["remove"].items()) stored.erase(key);
      for (const auto& [key, value] : body["set"].items()) {
        if (key == "dependencyLineItems") {
          stored[key].push_back(value[0]);
        } else {
          stored[key] = value;
        }
      }
      FakeResponse response{.status = 200, .body = stored.dump()};
      if (hold) response.hold = *hold;
      return response;
    });
  }

  std::vector<std::string> puts() const {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") bodies.push_back(request.body);
    }
    return bodies;
  }
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }
  void openIssue(const std::string& id, int width = 1280) {
    open("/cadix/projects/p1/issues/" + id, width, 900);
    ASSERT_TRUE(waitFor("issue_detail_body")) << id;
  }
  tessarel::EditorState& editorState() {
    auto* editor = dynamic_cast<MarkdownEditor*>(find("markdown_editor"));
    if (!editor) throw std::runtime_error("no editor");
    return *editor->richEditor().textView().state();
  }
  void typeAtEnd(const std::string& text) {
    tessarel::EditorState& state = editorState();
    const int last = static_cast<int>(state.blocks().size()) - 1;
    state.setSelection(tessarel::Selection::caret(state.clamp({last, 1 << 20})));
    tessarel::insertText(state, text);
  }

  std::map<std::string, Json> issues;
  bool failReads = false;
  bool failWrites = false;
  std::optional<FakeHold> hold;
};

TEST_F(IssueDetailWindowTest, ThePageShowsAProgressThenTheFailureWithRetryOrThatTheIssueIsMissing) {
  hold.emplace();
  open("/cadix/projects/p1/issues/sub", 1280, 900);
  ASSERT_TRUE(waitFor("issue_detail_loading"));
  EXPECT_FALSE(shown("issue_detail_title")) << "no bar while loading";
  hold->release();
  hold.reset();
  ASSERT_TRUE(waitFor("issue_detail_body"));

  failReads = true;
  open("/cadix/projects/p1/issues/ms", 1280, 900);
  ASSERT_TRUE(waitFor("issue_detail_retry"));
  EXPECT_EQ(textOf("issue_detail_title"), "Issue");
  EXPECT_NE(textOf("issue_detail_error_text").find("The issue store is offline"), std::string::npos)
      << textOf("issue_detail_error_text");
  failReads = false;
  ASSERT_TRUE(press("issue_detail_retry"));
  ASSERT_TRUE(waitFor("issue_detail_body"));
  EXPECT_EQ(textOf("issue_detail_title"), "Handover");

  open("/cadix/projects/p1/issues/nobody", 1280, 900);
  ASSERT_TRUE(waitFor("issue_detail_not_found"));
  EXPECT_EQ(textOf("issue_detail_not_found"), "Issue not found");
  EXPECT_EQ(textOf("issue_detail_title"), "Issue");
}

TEST_F(IssueDetailWindowTest, WideTheSidebarHoldsTheFieldsAndTheCrumbsSkipTheParentTask) {
  openIssue("sub");
  EXPECT_TRUE(shown("issue_detail_sidebar"));
  EXPECT_FALSE(shown("issue_detail_inline_meta"));
  EXPECT_EQ(textsUnder("issue_breadcrumb"),
            (std::vector<std::string>{IssueTypeStyle::iconFor("EPIC"), "Stormwater", "›",
                                      IssueTypeStyle::iconFor("STORY"), "East downpipes"}))
      << "epic › story; the task is skipped";
  EXPECT_EQ(textOf("issue_sidebar_details"), "DETAILS");
  EXPECT_EQ(textOf("issue_estimated_text"), "1.5h");
  EXPECT_EQ(textOf("issue_created_text"), "02/01/2026 · Lena Ward");
  EXPECT_EQ(textOf("issue_reporter_name"), "Lena Ward");
  EXPECT_EQ(textOf("dependencies_count"), "1");
  EXPECT_TRUE(find("dependency_row_d1"));
  EXPECT_TRUE(find("task_detail_description_text"));
  screenshot("issue_detail_wide.png");

  ASSERT_TRUE(press("issue_crumb_e1"));
  EXPECT_EQ(location(), "/cadix/projects/p1/issues/e1");
}

TEST_F(IssueDetailWindowTest, NarrowTheInlineMetaAndTheDateFooterStandInTheMainColumn) {
  openIssue("sub", 800);
  EXPECT_FALSE(shown("issue_detail_sidebar"));
  EXPECT_TRUE(shown("issue_detail_inline_meta"));
  EXPECT_TRUE(shown("issue_inline_status"));
  EXPECT_TRUE(shown("issue_timer_chip")) << "a task tracks time";
  ASSERT_TRUE(press("task_detail_description"));
  ASSERT_TRUE(waitFor("markdown_editor"));
  typeAtEnd(" Twice.");
  settle();
  screenshot("issue_detail_compact_editing.png");
}

TEST_F(IssueDetailWindowTest, ABlankNameSendsNothingAndAnUnchangedOneIsSentAgain) {
  openIssue("sub");
  ASSERT_TRUE(press("issue_name"));
  auto* entry = dynamic_cast<Gtk::Entry*>(find("issue_name_entry"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(std::string(entry->get_placeholder_text()), "Issue name");
  entry->set_text("   ");
  EXPECT_FALSE(find("issue_name_save")->get_sensitive());
  entry->activate();
  settle();
  EXPECT_TRUE(puts().empty());
  EXPECT_EQ(textOf("issue_name_text"), "Confirm spacing") << "restored and closed";

  ASSERT_TRUE(press("issue_name"));
  ASSERT_TRUE(press("issue_name_save"));
  EXPECT_EQ(puts(), std::vector<std::string>{R"({"set":{"name":"Confirm spacing"}})"});
}

TEST_F(IssueDetailWindowTest, TheDescriptionAutosavesWithItsBlockAndLeavingThePageWritesTheLastEdit) {
  openIssue("sub");
  ASSERT_TRUE(press("task_detail_description"));
  ASSERT_TRUE(waitFor("markdown_editor"));
  clock_.setAutoAdvance(false);
  typeAtEnd(" abc");
  clock_.advance(std::chrono::milliseconds(599));
  settle();
  EXPECT_TRUE(puts().empty());
  clock_.advance(std::chrono::milliseconds(1));
  test::runLoopUntil([this] { return !puts().empty(); });
  ASSERT_EQ(puts().size(), 1u);
  EXPECT_EQ(puts()[0], Json({{"set", {{"description", std::string("Ask the plumber. abc\n") + kBlock}}}}).dump());

  typeAtEnd("d");
  clock_.advance(std::chrono::milliseconds(200));
  window_.reset();
  router_.reset();
  clock_.setAutoAdvance(true);
  EXPECT_TRUE(test::runLoopUntil([this] { return puts().size() == 2; }));
  EXPECT_EQ(puts().back(), Json({{"set", {{"description", std::string("Ask the plumber. abcd\n") + kBlock}}}}).dump());
}

TEST_F(IssueDetailWindowTest, CancelDropsTextThatHasNotGoneOut) {
  openIssue("sub");
  ASSERT_TRUE(press("task_detail_description"));
  ASSERT_TRUE(waitFor("markdown_editor"));
  clock_.setAutoAdvance(false);
  typeAtEnd(" dropped");
  ASSERT_TRUE(press("task_detail_description_cancel"));
  clock_.setAutoAdvance(true);
  settle();
  EXPECT_TRUE(puts().empty());
  EXPECT_FALSE(find("markdown_editor"));
}

TEST_F(IssueDetailWindowTest, ADependencyIsPickedFromTheOtherIssuesAndAFailureLeavesTheList) {
  openIssue("ms");
  EXPECT_TRUE(find("dependencies_empty"));
  EXPECT_EQ(textOf("task_detail_children_label"), "Items");
  EXPECT_TRUE(shown("issue_sidebar_progress")) << "a container shows progress";
  ASSERT_TRUE(press("add_dependency"));
  ASSERT_TRUE(waitFor("dependency_picker"));
  EXPECT_TRUE(find("dep_candidate_sub") && find("dep_candidate_d1") && find("dep_candidate_x"));
  EXPECT_FALSE(find("dep_candidate_ms")) << "never the issue itself";
  failWrites = true;
  ASSERT_TRUE(press("dep_candidate_x"));
  ASSERT_TRUE(waitFor("cadix_toast"));
  EXPECT_EQ(textOf("cadix_toast_text").rfind("Failed to add dependency: ", 0), 0u) << textOf("cadix_toast_text");
  EXPECT_TRUE(find("dependencies_empty"));
  failWrites = false;
  ASSERT_TRUE(press("add_dependency"));
  ASSERT_TRUE(waitFor("dep_candidate_x"));
  ASSERT_TRUE(press("dep_candidate_x"));
  EXPECT_TRUE(waitFor("dependency_row_x"));
  EXPECT_EQ(puts().back(), R"({"set":{"dependencyLineItems":[{"id":"x"}]}})");
}

TEST_F(IssueDetailWindowTest, ABugWithChildrenCountsItsDoneInvestigationTasksAndFollowsTheThemeLive) {
  openIssue("bug");
  EXPECT_EQ(textOf("issue_reporter_name"), "Unknown") << "a reporter the record names without a name or e-mail";
  EXPECT_TRUE(find("scoped_tabbed_detail_view")) << "an issue with children";
  EXPECT_EQ(textOf("task_detail_children_label"), "Investigation tasks");
  EXPECT_EQ(textOf("task_detail_children_count"), "1 / 2");
  EXPECT_TRUE(find("task_detail_description_empty")) << "only a metadata block";
  EXPECT_TRUE(find("sub_issue_row_c2"));
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("issue_detail_bug_dark.png");
}

TEST_F(IssueDetailWindowTest, ANewIssueFromTheStoreLeavesTheNameAndTheDescriptionBeingEdited) {
  openIssue("sub");
  ASSERT_TRUE(press("issue_name"));
  auto* entry = dynamic_cast<Gtk::Entry*>(find("issue_name_entry"));
  ASSERT_TRUE(entry);
  entry->set_text("Typed name");
  ASSERT_TRUE(press("task_detail_description"));
  ASSERT_TRUE(waitFor("markdown_editor"));
  clock_.setAutoAdvance(false);
  typeAtEnd(" typed");
  issues["sub"]["name"] = "Renamed elsewhere";
  issues["sub"]["description"] = "Changed elsewhere";
  test::runUntilComplete(container_.notifier(issueDetailProvider("sub")).refresh());
  settle();
  EXPECT_EQ(std::string(dynamic_cast<Gtk::Entry*>(find("issue_name_entry"))->get_text()), "Typed name");
  auto* editor = dynamic_cast<MarkdownEditor*>(find("markdown_editor"));
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->text(), "Ask the plumber. typed");
  EXPECT_EQ(textOf("issue_detail_title"), "Renamed elsewhere");
  clock_.setAutoAdvance(true);
}

// The write belongs to the issue's queue, not to the page: it ends after the page went, and its answer is applied to
// the detail state without touching the destroyed views.
TEST_F(IssueDetailWindowTest, APageClosedDuringAWriteLetsItLandAndTouchesNothingOfThePage) {
  openIssue("ms");
  ASSERT_TRUE(press("add_dependency"));
  ASSERT_TRUE(waitFor("dep_candidate_x"));
  hold.emplace();
  ASSERT_TRUE(press("dep_candidate_x"));
  ASSERT_TRUE(test::runLoopUntil([this] { return hold->held() == 1; }));
  window_.reset();
  router_.reset();
  test::pumpEvents();
  hold->release();
  EXPECT_TRUE(test::runLoopUntil([this] { return hold->held() == 0; }));
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  const auto& state = container_.read(issueDetailProvider("ms"));
  ASSERT_TRUE(state.value() && *state.value());
  EXPECT_EQ((*state.value())->dependencyLineItems.size(), 1u);
}

TEST_F(IssueDetailWindowTest, PickersOpenOverThePageAndOnlyAChangedChoiceIsSent) {
  openIssue("sub");
  ASSERT_TRUE(press("issue_sidebar_status"));
  ASSERT_TRUE(waitFor("status_picker_option_IN_PROGRESS"));
  ASSERT_TRUE(press("status_picker_option_IN_PROGRESS"));
  EXPECT_TRUE(puts().empty()) << "the current status";
  ASSERT_TRUE(press("issue_sidebar_status"));
  ASSERT_TRUE(waitFor("status_picker_option_SUCCEEDED"));
  ASSERT_TRUE(press("status_picker_option_SUCCEEDED"));
  ASSERT_TRUE(test::runLoopUntil([this] { return !puts().empty(); }));
  EXPECT_EQ(puts(), std::vector<std::string>{R"({"set":{"status":"SUCCEEDED"}})"});
  settle();
  EXPECT_TRUE(find("issue_sidebar_status"));

  failWrites = true;
  ASSERT_TRUE(press("issue_sidebar_priority"));
  ASSERT_TRUE(waitFor("priority_picker_clear"));
  ASSERT_TRUE(press("priority_picker_clear"));
  ASSERT_TRUE(waitFor("cadix_toast"));
  EXPECT_EQ(textOf("cadix_toast_text").rfind("Failed to update task: ", 0), 0u) << textOf("cadix_toast_text");
  EXPECT_EQ(puts().back(), R"({"set":{},"remove":{"priority":"HIGH"}})");
}

TEST_F(IssueDetailWindowTest, AChildlessEpicShowsAnEmptyProgressBarAndAnEmptyProjectOffersNoCandidates) {
  open("/cadix/projects/p9/issues/epic", 1280, 900);
  ASSERT_TRUE(waitFor("issue_detail_body"));
  EXPECT_TRUE(find("issue_detail_page")) << "the body itself, no stand-in";
  auto* bar = dynamic_cast<Gtk::LevelBar*>(find("issue_progress_bar"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->get_value(), 0.0);
  EXPECT_EQ(textOf("task_detail_children_label"), "Stories & features");
  ASSERT_TRUE(press("add_dependency"));
  ASSERT_TRUE(waitFor("dependency_picker_empty"));
  EXPECT_EQ(textOf("dependency_picker_empty"), "No other tasks available.");
  ASSERT_TRUE(press("dependency_picker_cancel"));
  EXPECT_FALSE(find("dependency_picker"));
  EXPECT_TRUE(puts().empty());
}

TEST_F(IssueDetailWindowTest, AFailedSaveKeepsTheEditorOpenAndSaysWhyAndASavedOneClosesIt) {
  openIssue("sub");
  ASSERT_TRUE(press("task_detail_description"));
  ASSERT_TRUE(waitFor("markdown_editor"));
  clock_.setAutoAdvance(false);
  typeAtEnd(" now");
  failWrites = true;
  ASSERT_TRUE(press("task_detail_description_save"));
  ASSERT_TRUE(waitFor("cadix_toast"));
  EXPECT_EQ(textOf("cadix_toast_text").rfind("Failed to autosave task description: ", 0), 0u)
      << textOf("cadix_toast_text");
  EXPECT_TRUE(find("markdown_editor")) << "the text stays in the editor";
  failWrites = false;
  ASSERT_TRUE(press("task_detail_description_save"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("markdown_editor") == nullptr; }));
  EXPECT_EQ(puts().back(), Json({{"set", {{"description", std::string("Ask the plumber. now\n") + kBlock}}}}).dump());
  clock_.setAutoAdvance(true);
}

}  // namespace
}  // namespace cadix::issue_detail_window_test
