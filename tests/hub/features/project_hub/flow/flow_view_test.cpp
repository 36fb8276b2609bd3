/*
 * Drives the FlowView widget against a fake backend: its Board, List and Flow modes, its button
 * for adding a task, and what happens when the issue list fails. The tests find widgets by name,
 * click them, and then read the view, the panel state or the log buffer. Clicks that change the
 * mode are followed by a run of pending events before anything is checked, and the failing request
 * is awaited in the run loop. The issue answer is chosen when the request arrives, so a test must
 * set issueStatus before it makes the view.
 */
#include "hub/features/project_hub/flow/flow_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::flow_view_test {
namespace {

namespace test = tessarel::test;
using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kBoardLede =
    "Every task in its status column. Drag a card sideways to move it to another status; scroll a column for the "
    "rest of its cards.";
constexpr const char* kListLede =
    "Every task as an indented tree. Filter by status or assignee, drag to re-parent and reorder, and open one for "
    "full detail.";
constexpr const char* kFlowLede =
    "Scheduled work on a date timeline, newest anchor first. Tasks without a start or end date sit in Schedule, not "
    "here.";

std::string labelOf(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

// The segment labelled `label` of the view's mode control.
Gtk::ToggleButton* segment(Gtk::Widget& root, const std::string& label) {
  // Returns null both when the control is absent and when no toggle button in it has that label;
  // children of other types are skipped.
  auto* control = test::findWidgetAs<Gtk::Box>(root, "cadix_segmented_control");
  if (!control) return nullptr;
  for (Gtk::Widget* child : control->get_children()) {
    auto* button = dynamic_cast<Gtk::ToggleButton*>(child);
    if (button && button->get_label() == label) return button;
  }
  return nullptr;
}

// Project "p/1" of the fake backend, whose issue list fails with `issueStatus` unless it is 200.
class FlowViewTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  FlowViewTest() {
    test::useTelemetryInThisTest();
    // The id's slash stands unescaped in this path. The handler captures the fixture and reads
    // issueStatus at each request, so the value can still change after construction.
    backend_.on("GET", "/go-api/pm/projects/p/1/issues", [this](const FakeRequest&) {
      return issueStatus == 200 ? FakeResponse{.status = 200, .body = "[]"}
                                : FakeResponse{.status = issueStatus, .body = "{}"};
    });
  }

  std::unique_ptr<FlowView> make() { return std::make_unique<FlowView>(container_, "p/1"); }

  unsigned issueStatus = 200;
};

TEST_F(FlowViewTest, TheSegmentsSwitchTheBodyAndLedeAndANewViewStartsAtFlow) {
  auto view = make();
  EXPECT_EQ(labelOf(*view, "cadix_view_frame_title"), "The whole job, in sequence");
  EXPECT_EQ(labelOf(*view, "cadix_view_frame_lede"), kFlowLede);
  EXPECT_EQ(labelOf(*view, "cadix_view_frame_eyebrow"), "SECTION 02 \u2014 TASK FLOW") << "shown upper-cased";
  EXPECT_NE(test::findWidgetByName(*view, "FlowTab"), nullptr);
  // Flow comes last because a new view already starts there; after Board and List, clicking it is
  // a real change of mode.
  const struct {
    const char* segment;
    FlowView::Mode mode;
    const char* lede;
    const char* body;
  } steps[] = {{"Board", FlowView::Mode::board, kBoardLede, "BoardTab"},
               {"List", FlowView::Mode::list, kListLede, "ListTab"},
               {"Flow", FlowView::Mode::flow, kFlowLede, "FlowTab"}};
  for (const auto& step : steps) {
    Gtk::ToggleButton* button = segment(*view, step.segment);
    ASSERT_NE(button, nullptr) << step.segment;
    button->clicked();
    test::runPendingEvents();
    EXPECT_EQ(view->mode(), step.mode) << step.segment;
    EXPECT_EQ(labelOf(*view, "cadix_view_frame_lede"), step.lede) << step.segment;
    for (const char* body : {"BoardTab", "ListTab", "FlowTab"}) {
      // Checks all three bodies at each step: the chosen one must be in the widget tree and the
      // other two must be gone from it, not merely be hidden.
      EXPECT_EQ(test::findWidgetByName(*view, body) != nullptr, std::string(body) == step.body) << step.segment;
    }
    // The segment is looked up again, so the check reads the control as it stands after the
    // switch, even if the switch rebuilt it.
    EXPECT_TRUE(segment(*view, step.segment)->get_active()) << step.segment;
  }
  // Leaves the first view on Board before destroying it, since ending on Flow could not show
  // whether the next view inherits the mode.
  segment(*view, "Board")->clicked();
  test::runPendingEvents();
  view.reset();
  EXPECT_EQ(make()->mode(), FlowView::Mode::flow) << "the mode is not kept";
}

TEST_F(FlowViewTest, AddATaskOpensTheCaptureSheetForTheProjectInPlaceOfAnOpenSheet) {
  auto view = make();
  PanelController& panels = container_.notifier(panelControllerProvider);
  // A sheet for another project is open first, so the token read at the end proves that the click
  // replaced it.
  panels.open(std::make_shared<CaptureSheet>("other"));
  auto* add = test::findWidgetAs<Gtk::Button>(*view, "flow_add_task");
  ASSERT_NE(add, nullptr);
  add->clicked();
  const PanelStack& stack = container_.read(panelControllerProvider);
  ASSERT_TRUE(stack.sheet);
  EXPECT_EQ(stack.sheet->urlToken(), "capture:p/1");
}

TEST_F(FlowViewTest, AFailingIssueListIsLoggedForTheProjectAndNotShown) {
  issueStatus = 503;
  auto view = make();
  const std::string prefix = "Task flow failed to load for project p/1: ";
  // Counts only lines that begin with the prefix, so unrelated telemetry in the buffer doesn't
  // matter.
  const auto logged = [&prefix] {
    return static_cast<int>(std::ranges::count_if(
        test::bufferedLogMessages(), [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  };
  // The request is answered through the run loop, so the log line is awaited. One or more lines
  // are accepted, as the failure may be logged repeatedly.
  ASSERT_TRUE(test::runLoopUntil([&] { return logged() >= 1; }));
  const auto& issues = container_.read(issueProvider("p/1"));
  ASSERT_TRUE(issues.hasError());
  for (const std::string& line : test::bufferedLogMessages()) {
    if (line.rfind(prefix, 0) == 0) {
      // Each matching line must carry exactly the provider's error message after the prefix, with
      // nothing added.
      EXPECT_EQ(line, prefix + issues.error()->message());
    }
  }
  // The failure belongs to the body of the current mode: the general error widget must be absent,
  // while the Flow tab's own label shows the message.
  EXPECT_EQ(test::findWidgetByName(*view, "cadix_hub_error"), nullptr);
  EXPECT_EQ(labelOf(*view, "FlowTab_error"), "Failed to load timeline: " + issues.error()->message())
      << "the mode's body shows the failure";
}

}  // namespace
}  // namespace cadix::flow_view_test
