/*
 * Drives the schedule section in a real window: the calculation strip, the queue of resequence
 * proposals, and the panels its buttons and keys open. open() shows the section without waiting
 * for its data, so a test first uses until() to wait for the card or strip it needs, then acts
 * with press() or a key. Proposals follow from the task list, so an applied update reaches the
 * card through the fake backend's stored tasks and the list provider.
 */
#include "hub/features/project_hub/schedule/schedule_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "tests/hub/features/project_hub/schedule/schedule_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::schedule_test {
namespace {

namespace test = tessarel::test;

// The section of prj-3001 in a window; D gives Sam a third proposal, C to D.
class ScheduleViewTest : public ScheduleBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    // Runs before open(), so the first request already sees the extra task and assignee.
    TESSAREL_REQUIRE_DISPLAY();
    tasks.push_back({{"id", "D"},
                     {"name", "Order skip bin"},
                     {"timeStart", "2026-03-03T19:00:00.000Z"},
                     {"timeEnd", "2026-03-04T04:00:00.000Z"},
                     {"assignedUser", Json::array({{{"id", "user-demo"}, {"firstName", "Sam"}}})}});
    // Index 2 is C. Sam is now on C (08:00 to noon) and on D (08:00 to 17:00), both on Wednesday 4
    // March, which is the clash behind the third proposal.
    tasks[2]["assignedUser"].push_back({{"id", "user-demo"}, {"firstName", "Sam"}});
  }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // The scroller lets the section grow taller than the window's 900 pixels. Nothing here waits for
  // the backend, which is what lets a test look at the loading state.
  void open(int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    view_ = Gtk::make_managed<ScheduleView>(container_, "prj-3001");
    scroller->add(*view_);
    window_->add(*scroller);
    window_->show_all();
    settle();
  }
  // The window owned the view, so view_ is cleared with it. container_ lives on, and open() can
  // show the section again with the same data.
  void close() {
    window_.reset();
    view_ = nullptr;
    test::pumpEvents();
  }
  // A frame that does not come within two seconds is not a failure here; screenshot() is stricter
  // and asserts it. The window check covers calls after close().
  void settle() {
    test::pumpEvents();
    if (window_) (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  }
  // Pumps events before each check, so the widgets can catch up with provider changes before the
  // condition looks at them.
  bool until(const std::function<bool()>& condition) {
    return test::runLoopUntil([&] {
      test::pumpEvents();
      return condition();
    });
  }
  Gtk::Widget* find(const std::string& name) { return window_ ? test::findWidgetByName(*window_, name) : nullptr; }
  std::vector<std::string> texts(const std::string& name) { return test::labelTextsUnder(find(name)); }
  // A missing label gives its own name back, so the failure message says which one was not found.
  std::string text(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : "(no " + name + ")";
  }
  // False for a missing widget as well as for a disabled one.
  bool enabled(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_sensitive();
  }
  // Emits the clicked signal directly, without a pointer event. That also works on a disabled
  // button, which the test of a double press relies on.
  void press(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  // The name of the one card on show, or "".
  std::string shownCard() {
    auto* holder = dynamic_cast<Gtk::Box*>(find("schedule_proposals"));
    if (!holder) return "(no holder)";
    const std::vector<Gtk::Widget*> children = holder->get_children();
    return children.empty() ? "" : std::string(children.front()->get_name());
  }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    test::saveScreenshot(*window_, name);
  }

  std::unique_ptr<Gtk::Window> window_;
  ScheduleView* view_ = nullptr;
};

TEST_F(ScheduleViewTest, TheSectionShowsItsHeadTheStripAndTheFirstOfThreeProposals) {
  open();
  // The strip and the proposals come from separate requests that can finish in either order, so
  // both must be there before the checks.
  ASSERT_TRUE(until([this] { return find("schedule_calendar") && find("resequence_user-colleague:A:B"); }));
  EXPECT_EQ(text("cadix_view_frame_eyebrow"), "SECTION 03 \u2014 SCHEDULE");
  EXPECT_EQ(text("cadix_view_frame_title"), "Programme against baseline");
  EXPECT_EQ(texts("schedule_add_task").front(), "+ Add a task");
  EXPECT_EQ(texts("schedule_calendar"), std::vector<std::string>{"5-day calendar"});
  EXPECT_EQ(text("schedule_forecast"), "Forecast finish 20 Mar 2026");
  EXPECT_EQ(text("schedule_critical"), "4 critical activities");
  EXPECT_EQ(text("schedule_baselined"), "3/5 activities baselined");
  ASSERT_NE(find("GanttTab"), nullptr) << "the Gantt's place follows the strip";

  EXPECT_EQ(text("resequence_title"), "Proposed resequence");
  EXPECT_EQ(text("resequence_position"), "1 of 3");
  EXPECT_FALSE(enabled("resequence_previous"));
  EXPECT_TRUE(enabled("resequence_next"));
  EXPECT_EQ(find("resequence_previous")->get_tooltip_text(), "Previous proposal");
  EXPECT_EQ(find("resequence_next")->get_tooltip_text(), "Next proposal");
  const std::vector<std::string> card = texts("resequence_user-colleague:A:B");
  EXPECT_TRUE(test::labelTextsHold(card, "DRAFT"));
  // A and B first clash on Tuesday 3 March. A runs to the 4th, so B, which starts on the 3rd,
  // moves 2 days to the 5th.
  EXPECT_EQ(text("resequence_question"), "Two tasks claim Priya on Tuesday \u2014 move \u2018B\u2019 to 05 Mar 2026?");
  EXPECT_EQ(text("resequence_explanation"),
            "\u2018A\u2019 keeps its dates; \u2018B\u2019 shifts 2 days to keep Priya on one front at a time.");
  EXPECT_EQ(text("resequence_why"), "why? \u00b7 both tasks assign Priya; \u2018A\u2019 runs to 04 Mar");
  EXPECT_EQ(texts("cadix_gesture_primary").front(), "Move \u2018B\u2019 to 05 Mar");
  for (const char* name :
       {"cadix_gesture_primary", "cadix_gesture_adjust", "cadix_gesture_intercept", "cadix_gesture_reject"}) {
    EXPECT_TRUE(enabled(name)) << name;
  }
  screenshot("schedule_section_1280_light");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("schedule_section_1280_dark");
  // The theme applies to the screen and TearDown() does not reset it, so the light one is put back
  // here.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
  settle();
}

TEST_F(ScheduleViewTest, PagingRejectingAndApplyingMoveThroughTheQueue) {
  open(700);
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:B"; }));
  press("resequence_next");
  EXPECT_EQ(shownCard(), "resequence_user-colleague:A:C");
  EXPECT_EQ(text("resequence_position"), "2 of 3");
  EXPECT_TRUE(enabled("resequence_previous"));
  press("resequence_previous");
  EXPECT_EQ(shownCard(), "resequence_user-colleague:A:B");

  // Rejecting drops the first of three, so the next card moves up to position 1 of 2 and nothing
  // is sent to the backend.
  press("cadix_gesture_reject");
  EXPECT_EQ(shownCard(), "resequence_user-colleague:A:C");
  EXPECT_EQ(text("resequence_position"), "1 of 2");
  EXPECT_TRUE(puts.empty());

  press("resequence_next");
  EXPECT_EQ(shownCard(), "resequence_user-demo:C:D");
  EXPECT_EQ(text("resequence_question"),
            "Two tasks claim Sam on Wednesday \u2014 move \u2018Order skip bin\u2019 to 05 Mar 2026?");
  screenshot("schedule_section_700_second_of_two");
  // Applies Sam's proposal, which moves D. With A:B rejected and C:D resolved, A:C is the one
  // left.
  press("cadix_gesture_primary");
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:C"; }))
      << "the last one left once the third is applied";
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].id, "D");
  EXPECT_EQ(find("resequence_queue"), nullptr) << "no navigator for one";

  close();
  // The rejection went with the closed view, so A:B is back. D's new dates were stored, so C:D is
  // not, which leaves two.
  open();
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:B"; }))
      << "a reopened section offers the rejected proposal again";
  EXPECT_EQ(text("resequence_position"), "1 of 2");
}

TEST_F(ScheduleViewTest, ApplyingDisablesTheCardAndAFailedPutEnablesItAgain) {
  putStatus = 409;
  // Holds the refusal back so that the card can be examined while the update is under way.
  putHold = FakeHold();
  open();
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:B"; }));
  press("cadix_gesture_primary");
  // Waits for both sides: the request has reached the backend and the card has reacted to it.
  ASSERT_TRUE(until([this] { return putHold->held() == 1 && !enabled("cadix_gesture_primary"); }));
  for (const char* name : {"cadix_gesture_adjust", "cadix_gesture_intercept", "cadix_gesture_reject"}) {
    EXPECT_FALSE(enabled(name)) << name;
  }
  // The signal goes out although the button is disabled, so the view itself has to ignore it while
  // an update is pending.
  press("cadix_gesture_primary");
  putHold->release();
  ASSERT_TRUE(until([this] { return enabled("cadix_gesture_primary"); }));
  EXPECT_EQ(puts.size(), 1u) << "the press while applying sent nothing";
  EXPECT_EQ(shownCard(), "resequence_user-colleague:A:B");
  EXPECT_TRUE(test::recordedOrLogged("Resequence failed for B: "));
  EXPECT_EQ(container_.read(cadixToastProvider)->title, "Resequence not applied");
}

TEST_F(ScheduleViewTest, TheKeysAndButtonsOpenTheInspectorsAndTheCaptureSheet) {
  open();
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:B"; }));
  auto* group = dynamic_cast<CadixGestureGroup*>(find("cadix_gesture_group"));
  ASSERT_NE(group, nullptr);
  // The key goes to the window and from there to whatever has the focus, so pressing it earlier
  // would miss the group.
  ASSERT_TRUE(until([group] { return group->groupHasFocus(); })) << "the group claims the focus";
  test::pressKeyInWindow(*window_, GDK_KEY_i);
  settle();
  // Reads the provider at each call, so the checks see the panels as they are after the latest
  // action.
  const auto& panels = [this]() -> const PanelStack& { return container_.read(panelControllerProvider); };
  ASSERT_FALSE(panels().inspector.empty());
  EXPECT_EQ(panels().inspector.back()->urlToken(), TaskPanel("prj-3001", "A").urlToken()) << "I intercepts";
  // Adjust opens B, the task that would move, whereas intercepting opened A, the one that keeps
  // its dates.
  press("cadix_gesture_adjust");
  EXPECT_EQ(panels().inspector.back()->urlToken(), TaskPanel("prj-3001", "B").urlToken());
  press("schedule_add_task");
  ASSERT_NE(panels().sheet, nullptr);
  EXPECT_EQ(panels().sheet->urlToken(), "capture:prj-3001");

  // Looked up again rather than reusing the pointer, which would dangle if the card had been
  // rebuilt meanwhile. The focus is set by hand so that the key reaches the group.
  group = dynamic_cast<CadixGestureGroup*>(find("cadix_gesture_group"));
  group->grab_focus();
  settle();
  test::pressKeyInWindow(*window_, GDK_KEY_a);
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:C"; })) << "A applies";
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].id, "B");
}

TEST_F(ScheduleViewTest, AMovedBarRecomputesTheProposals) {
  open();
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:B"; }));
  // What the Gantt sends when B's bar is dragged clear of A: the list it writes through changes.
  const auto& issues = container_.read(issueProvider("prj-3001"));
  // Index 1 is B, in the order of the fixture's list.
  IssueNotifier::Issue b = issues.value()->at(1);
  // B now runs from 08:00 on 10 March to 17:00 on 11 March, well after A ends on the 4th. That
  // removes A:B and leaves A:C and C:D.
  test::runUntilComplete(
      container_.notifier(issueProvider("prj-3001"))
          .updateIssue(b, Json{{"timeStart", "2026-03-09T19:00:00.000Z"}, {"timeEnd", "2026-03-11T04:00:00.000Z"}}));
  ASSERT_TRUE(until([this] { return shownCard() == "resequence_user-colleague:A:C"; }));
  EXPECT_EQ(text("resequence_position"), "1 of 2");
}

TEST_F(ScheduleViewTest, TheStripShowsItsLoadingFailureAndOtherCalendars) {
  scheduleStatus = 404;
  open(700);
  // Checked straight after open(), before any wait for the reply.
  EXPECT_NE(find("schedule_strip_loading"), nullptr);
  ASSERT_TRUE(until([this] { return find("schedule_projection_retry") != nullptr; }));
  EXPECT_EQ(text("schedule_strip_error_text"),
            "Programme calculation unavailable. The editable Gantt is still showing live task dates.");
  EXPECT_EQ(find("schedule_projection_retry")->get_tooltip_text(), "Retry programme calculation");
  EXPECT_NE(shownCard(), "") << "a failed calculation hides no proposal";
  EXPECT_NE(find("GanttTab"), nullptr);
  screenshot("schedule_section_700_strip_failed");

  // The retry sends a new request, and the handler reads these fields then, so they must be
  // changed before the press. Six working days give the "6-day" label, and the erased finish its
  // fallback text.
  scheduleStatus = 200;
  schedule["calendar"]["workingDays"] = {1, 2, 3, 4, 5, 6};
  schedule.erase("forecastFinish");
  press("schedule_projection_retry");
  ASSERT_TRUE(until([this] { return find("schedule_calendar") != nullptr; }));
  EXPECT_EQ(texts("schedule_calendar"), std::vector<std::string>{"6-day calendar"});
  EXPECT_EQ(text("schedule_forecast"), "Forecast finish not available");
}

TEST_F(ScheduleViewTest, AFailedTaskListIsLoggedAndShowsNoProposal) {
  listStatus = 500;
  open();
  ASSERT_TRUE(until([this] { return container_.read(issueProvider("prj-3001")).hasError(); }));
  // The provider's error comes first; the view needs a turn of the loop to log it and redraw.
  settle();
  EXPECT_TRUE(test::recordedOrLogged("Schedule failed to load for project prj-3001: "));
  // The empty string means that the holder is there without a card, so the section itself survived
  // the failure.
  EXPECT_EQ(shownCard(), "");
  EXPECT_NE(find("GanttTab"), nullptr);
}

}  // namespace
}  // namespace cadix::schedule_test
