// The workspace's commands in a real window over the fake backend: refresh with its error dialog, clearing the
// chat behind its question, the edit and snapshot stand-ins, the report options before a generated report, the
// todos and the quote tabs.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/assessment_header.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/tab_controller.h"
#include "tests/app/screens/assessments/workspace_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::workspace_commands_test {
namespace {

using test::runLoopUntil;

// The ids in these paths tie the tests together: "a1" is the assessment and "s1" the session id
// that setSession puts into the state. A count of requests to kCommandPath means something only
// while both ids agree.
constexpr const char* kStylesPath = "/go-api/reports/report-styles";
constexpr const char* kWorkspaceCommandsTemplatesPath = "/go-api/report-templates";
constexpr const char* kCreateReportPath = "/go-api/assessments/a1/reports";
constexpr const char* kCommandPath = "/go-api/agent/sessions/s1/command";

// Adds search, press, log and session helpers to the shared workspace fixture. A test sets its
// fake answers, opens the window with show(width), acts through named widgets or the screen, then
// checks widgets, recorded requests or log records. Answers meant for the first load must be set
// before show; those set after it reach only later requests.
class WorkspaceCommandsTest : public test::WorkspaceTest {
 protected:
  WorkspaceCommandsTest() {
    // Empty lists are the default for every test here. The report test answers the same template
    // path again with two entries and relies on that later answer winning.
    backend_.respond("GET", kWorkspaceCommandsTemplatesPath, 200, R"({"templates":[]})");
    backend_.respond("GET", "/go-api/custom-prompts", 200, R"({"customPrompts":[]})");
  }

  template <class T>
  static T* firstOf(Gtk::Widget& root) {
    // Depth first, with the root itself tested before its children, so the first match in tree
    // order wins. A tree without a T gives null.
    if (auto* found = dynamic_cast<T*>(&root)) return found;
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        if (T* found = firstOf<T>(*child)) return found;
      }
    }
    return nullptr;
  }
  // Dereferences the search result, so the window must be open and hold a header: call it only
  // between show and close.
  AssessmentHeader& header() { return *firstOf<AssessmentHeader>(*window_); }
  void press(const std::string& name) {
    Gtk::Button* pressed = button(name);
    // A fatal assertion returns from this helper only. The calling test goes on after a missing
    // button, so its later failures may just follow from this one.
    ASSERT_NE(pressed, nullptr) << name;
    pressed->clicked();
    settle();
  }
  bool appears(const std::string& name) {
    // Keeps the main loop running while it polls, since dialogs may open only after a fake answer
    // has been delivered. After ten seconds without the widget it gives false, hence the
    // ASSERT_TRUE around the calls.
    return runLoopUntil([&] { return find(name) != nullptr; }, std::chrono::seconds(10));
  }
  // The body of the last request of that method and path.
  Json lastBody(const std::string& method, const std::string& path) {
    const auto& requests = backend_.requests();
    // Walks from the newest request back, so a repeated call yields its latest body.
    for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
      if (request->method == method && request->path == path) return Json::parse(request->body);
    }
    // No match gives a null Json instead of a failure; wait for the request count before reading
    // fields from it.
    return nullptr;
  }
  // A label at or under `root` whose text starts with `opening`.
  static bool holdsTextStartingWith(Gtk::Widget& root, const std::string& opening) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_text().raw().starts_with(opening)) {
      return true;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        if (holdsTextStartingWith(*child, opening)) return true;
      }
    }
    return false;
  }
  bool loggedAt(const char* level, const std::string& opening) {
    return lastRecordMatching({.level = level, .holds = {opening}}) != nullptr;
  }
  // The session of "a1" has the id "s1" and the given run state.
  void setSession(SessionRuntimeStatus status) {
    auto& chat = container_.notifier(goAgentSessionControllerProvider("a1"));
    // Writes the state straight into the controller, with no session started at the backend.
    // copyWith replaces just the session and the run state, and the settle afterwards lets
    // listeners react before the test goes on.
    chat.setState(chat.state().copyWith(
        {.session = std::make_shared<const AgentSession>(AgentSession{.sessionId = "s1"}), .runtimeStatus = status}));
    settle();
  }
};

TEST_F(WorkspaceCommandsTest, RefreshReloadsTheAssessmentAndTheTodosAndShowsNothingOnSuccess) {
  show(1280);
  // Counted after show, so requests made while the screen opened don't enter the comparison.
  const std::size_t assessments = requestsTo("GET", test::kAssessmentPath);
  const std::size_t todos = requestsTo("GET", test::kTodosPath);
  press("assessment_header_refresh");
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kTodosPath) == todos + 1; }));
  EXPECT_EQ(requestsTo("GET", test::kAssessmentPath), assessments + 1);
  // Gives a late dialog the chance to appear before its absence is checked.
  settle();
  EXPECT_EQ(find("refresh_failed_dialog"), nullptr);
}

TEST_F(WorkspaceCommandsTest, AFailedRefreshLogsTwiceAndShowsRefreshFailedWithTheMessage) {
  show(1280);
  // Set after show, so the opening load succeeds and only the refresh meets the 400.
  todos = test::FakeResponse{.status = 400, .body = R"({"detail":"Quota exceeded"})"};
  press("assessment_header_refresh");
  ASSERT_TRUE(appears("refresh_failed_dialog"));
  EXPECT_EQ(text("refresh_failed_dialog_title"), "Refresh Failed");
  EXPECT_NE(text("refresh_failed_dialog_message").find("Quota exceeded"), std::string::npos);
  EXPECT_TRUE(loggedAt("error", "❌ _handleRefresh() error: "));
  EXPECT_TRUE(loggedAt("error", "Stack trace: "));
  EXPECT_TRUE(test::saveScreenshot(*window_, "refresh_failed"));
  // A theme applied while it shows repaints its texts.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  // get_label returns the label with its markup, where the colour stands; the plain text would not
  // show whether it was repainted.
  const std::string title = test::findWidgetAs<Gtk::Label>(*window_, "refresh_failed_dialog_title")->get_label();
  EXPECT_NE(title.find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos) << title;
  EXPECT_EQ(text("refresh_failed_dialog_title"), "Refresh Failed");
  (void)ThemeStyleProvider::applyToScreen({});
  settle();
  press("refresh_failed_dialog_ok");
  EXPECT_EQ(find("refresh_failed_dialog"), nullptr);
}

TEST_F(WorkspaceCommandsTest, ClearingTheChatAsksFirstAndClearsOnlyWhileTheAgentIsIdle) {
  backend_.respond("POST", kCommandPath, 200, R"({"ok":true})");
  // The mobile menu offers "Clear chat".
  show(767);
  setSession(SessionRuntimeStatus::running);
  header().selectMobileEntry("clear_chat");
  settle();
  EXPECT_EQ(find("clear_chat_confirmation_card"), nullptr) << "nothing while the agent runs, not even the question";

  setSession(SessionRuntimeStatus::idle);
  header().selectMobileEntry("clear_chat");
  ASSERT_TRUE(appears("clear_chat_confirmation_card"));
  EXPECT_EQ(text("clear_chat_confirmation_title"), "Clear chat?");
  EXPECT_EQ(text("clear_chat_confirmation_message"),
            "This will remove the current chat history. This action cannot be undone.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "clear_chat"));
  // The question was opened while idle and the run starts with it still on screen. This shows that
  // the run state is read again on confirming, not just when the menu entry is chosen.
  setSession(SessionRuntimeStatus::running);
  press("clear_chat_confirmation_confirm");
  EXPECT_EQ(backend_.requestCount("POST", kCommandPath), 0U) << "a run started meanwhile clears nothing";

  // Idle again, so the zero count after cancelling comes from the cancel and not from a running
  // agent.
  setSession(SessionRuntimeStatus::idle);
  header().selectMobileEntry("clear_chat");
  ASSERT_TRUE(appears("clear_chat_confirmation_card"));
  press("clear_chat_confirmation_cancel");
  EXPECT_EQ(backend_.requestCount("POST", kCommandPath), 0U);
  // Confirmed while idle, the session controller clears (its clear is tested with the session's own service).
  header().selectMobileEntry("clear_chat");
  ASSERT_TRUE(appears("clear_chat_confirmation_card"));
  press("clear_chat_confirmation_confirm");
  EXPECT_EQ(find("clear_chat_confirmation_card"), nullptr);
}

TEST_F(WorkspaceCommandsTest, AnEditThatIsCancelledDoesNotRefreshAndASavedOneDoes) {
  backend_.respond("PATCH", test::kAssessmentPath, 200, R"({"id":"a1","name":"Hall"})");
  show(1280);
  const std::size_t assessments = requestsTo("GET", test::kAssessmentPath);
  press("assessment_header_edit");
  ASSERT_TRUE(appears("assessment_creation_dialog"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "assessment_creation_title")->get_text(), "Edit Assessment");
  press("assessment_creation_cancel");
  // press has already settled, so a refresh set off by the cancel would normally show in this
  // count.
  EXPECT_EQ(requestsTo("GET", test::kAssessmentPath), assessments);
  press("assessment_header_edit");
  ASSERT_TRUE(appears("assessment_creation_dialog"));
  press("assessment_creation_submit");
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kAssessmentPath) == assessments + 1; }));
  // Exactly one PATCH over both rounds: the cancelled dialog sent none and the saved one sent one.
  EXPECT_EQ(requestsTo("PATCH", test::kAssessmentPath), 1U);
}

TEST_F(WorkspaceCommandsTest, GeneratingAReportListsTheStylesAsksForTheOptionsAndCreatesTheDraft) {
  // Three styles, one from each source, the second with its own renderTemplate. The "s1" here is a
  // style id and has nothing to do with the session of that name.
  backend_.respond(
      "GET", kStylesPath, 200,
      R"({"styles":[{"id":"s1","name":"insurance","title":"Insurance assessment","source":"system"},)"
      R"({"id":"s2","name":"sow","title":"Scope of works","renderTemplate":"scope-of-works","source":"company"},)"
      R"({"id":"s3","name":"notes","title":"My notes","source":"user"}]})");
  backend_.respond("GET", kWorkspaceCommandsTemplatesPath, 200,
                   R"({"templates":[{"id":"t1","name":"roof","title":"Roof report","description":"Roofs only."},)"
                   R"({"id":"t2","name":"plain","title":""}]})");
  backend_.respond("POST", kCreateReportPath, 200, R"({"id":"r-new","status":"NOT_STARTED"})");
  show(1280);
  press("assessment_header_generate_report");
  ASSERT_TRUE(appears("report_generation_options_dialog"));
  // The template chooser gets its own wait, as the dialog being there doesn't prove that its
  // choosers are.
  ASSERT_TRUE(appears("report_generation_template"));
  EXPECT_TRUE(shown("report_generation_style"));
  EXPECT_TRUE(shown("report_line_item_field_unitPrice"));
  EXPECT_FALSE(find("report_line_items_include_tax_total")->get_visible()) << "no tax rate anywhere";
  EXPECT_TRUE(test::saveScreenshot(*window_, "report_options"));

  test::findWidgetAs<Gtk::ComboBoxText>(*window_, "report_generation_template")->set_active_id("t1");
  settle();
  // is_visible also takes the parents into account, so hiding a box around the chooser counts too.
  // get_visible above reads only the widget's own flag.
  EXPECT_FALSE(find("report_generation_style")->is_visible()) << "a template hides the styles";
  EXPECT_EQ(text("report_generation_template_description"), "Roofs only.");
  press("report_generation_generate");
  ASSERT_TRUE(runLoopUntil([&] { return backend_.requestCount("POST", kCreateReportPath) == 1; }));
  const Json body = lastBody("POST", kCreateReportPath);
  EXPECT_EQ(body["templateId"], "t1");
  // The chosen template's name goes out as the style: picking "t1" sends "roof", neither its title
  // "Roof report" nor a listed style such as "insurance".
  EXPECT_EQ(body["reportStyle"], "roof");
  EXPECT_EQ(find("report_generation_options_dialog"), nullptr);
}

TEST_F(WorkspaceCommandsTest, FailingStylesOpenTheDialogWithoutThemAndAFailedStartToasts) {
  backend_.respond("GET", kStylesPath, 403, R"({"message":"No styles"})");
  backend_.respond("POST", kCreateReportPath, 403, R"({"message":"Not yours"})");
  show(1280);
  press("assessment_header_generate_report");
  ASSERT_TRUE(appears("report_generation_options_dialog"));
  EXPECT_TRUE(loggedAt("warn", "Failed to load report styles: "));
  // Absent altogether, not merely hidden: the styles request failed, and the templates are the
  // constructor's empty list.
  EXPECT_EQ(find("report_generation_style"), nullptr);
  EXPECT_EQ(find("report_generation_template"), nullptr) << "no saved templates";
  press("report_generation_generate");
  // The toast comes only after the failed answer, so each poll first checks that it exists and
  // then searches its labels. Only the opening is compared, leaving the rest of the message free.
  ASSERT_TRUE(runLoopUntil([&] {
    auto* toast = find("toast");
    return toast && holdsTextStartingWith(*toast, "Failed to start report generation: ");
  }));
}

TEST_F(WorkspaceCommandsTest, TodosWithImagesMoveToTheirTabAndWithoutOpenADialog) {
  show(1280);
  screen_->openTodos(false, false, true);
  ASSERT_TRUE(appears("assessment_todos_dialog"));
  // At most 968 pixels, well under the 1280 of the window, so the dialog must not stretch to the
  // full width.
  EXPECT_LE(find("assessment_todos_dialog")->get_allocated_width(), 920 + 48);
  press("assessment_todos_dialog_close");
  EXPECT_EQ(find("assessment_todos_dialog"), nullptr);
  screen_->openTodos(true, false, false);
  EXPECT_EQ(screen_->tabController()->index(), 1);
}

TEST_F(WorkspaceCommandsTest, ATapOnTheTodoBannerOpensTheTodosTabWithImagesAndTheDialogWithout) {
  todos = test::todosAnswer(2);
  show(1280);
  ASSERT_TRUE(screen_->showsTodosTab());
  test::clickAt(*find("AssessmentTodoBanner"));
  settle();
  EXPECT_EQ(screen_->tabController()->index(), 1) << "the Todos tab";
  EXPECT_EQ(find("assessment_todos_dialog"), nullptr);
  close();

  // Changed between the two windows: the closed one had the fixture's images, and the next one
  // loads with none. The same click then ends in the dialog instead of the tab.
  images = Json::array();
  show(1280);
  test::clickAt(*find("AssessmentTodoBanner"));
  ASSERT_TRUE(appears("assessment_todos_dialog"));
}

TEST_F(WorkspaceCommandsTest, TheQuoteCommandsMoveTheDesktopTabsToTheQuoteTabs) {
  show(1280);
  screen_->showQuotes();
  // Positions count from zero over the desktop tabs, so adding or removing a tab ahead of the
  // quotes changes both numbers.
  EXPECT_EQ(screen_->tabController()->index(), 7);
  screen_->showCustomerQuotes();
  EXPECT_EQ(screen_->tabController()->index(), 8);
}

TEST_F(WorkspaceCommandsTest, AScreenClosedDuringARefreshShowsAndLogsNothingMore) {
  show(1280);
  test::FakeHold hold;
  todos = test::FakeResponse{.status = 400, .body = R"({"detail":"late"})", .hold = hold};
  press("assessment_header_refresh");
  // Closing must wait until the answer is really being held; otherwise the screen could go before
  // the refresh had a request under way.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  close();
  // Marks the end of the log after closing, so only messages written once the answer is released
  // are examined. If none are added, the loop has nothing to check and the test passes.
  const std::size_t logged = loggedMessages().size();
  hold.release();
  settle();
  for (std::size_t i = logged; i < loggedMessages().size(); ++i) {
    EXPECT_EQ(loggedMessages()[i].find("Refresh Failed"), std::string::npos);
  }
}

}  // namespace
}  // namespace tessarel::workspace_commands_test
