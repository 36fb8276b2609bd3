/*
 * Drives the project's issue list through GTK windows: loading, filtering, the side pane,
 * selection mode, drag and drop, card drawing and the filter bar. Most tests build a ListTab over
 * a fake backend, wait for a widget by name, act on it, and then compare the bound rows, the
 * requests received or the pixels drawn. ListTabTest serves a fixed list, while ListTabBatchTest
 * derives from it and keeps a JSON copy that writes change, so a later read shows their effect.
 * Rows and sizes are right only after events and frames have run, so tests settle before they
 * measure or click. Layout and label rules are tested without a window.
 */
#include "hub/features/project_hub/list/list_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hub/features/project_hub/list/filtered_issues_view.h"
#include "hub/features/project_hub/list/hierarchical_issue_view.h"
#include "hub/features/project_hub/list/issue_tree_view.h"
#include "hub/providers/issue_notifier.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_card.h"
#include "hub/widgets/issue_tree_views.h"
#include "hub/widgets/task_filter_bar.h"
#include "hub/widgets/task_selection_bar.h"
#include "platform/async/owned_work.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"
#include "tests/support/screen_window.h"

namespace cadix::list_tab_test {
namespace {

namespace test = tessarel::test;
using test::FakeRequest;
using test::FakeResponse;

// Epic E with story S and its task T; bug B; closed C (left out by the default status filter); unassigned U.
constexpr const char* kIssues = R"([
  {"id": "E", "name": "Roof epic", "lineItemType": "EPIC", "status": "IN_PROGRESS", "updatedAt": "2026-06-01T10:00:00Z",
   "assignedUser": [{"id": "u1", "firstName": "Ana", "lastName": "Pere"}], "childLineItems": [{"id": "S"}]},
  {"id": "S", "name": "Truss story", "lineItemType": "STORY", "status": "BACKLOG", "parentLineItem": {"id": "E"},
   "updatedAt": "2026-05-01T10:00:00Z", "assignedUser": [{"id": "u2", "email": "bo@example.com"}],
   "childLineItems": [{"id": "T"}]},
  {"id": "T", "name": "Gable flashing", "lineItemType": "TASK", "status": "NOT_STARTED", "parentLineItem": {"id": "S"},
   "updatedAt": "2026-04-01T10:00:00Z"},
  {"id": "B", "name": "Leak in bay 2", "lineItemType": "BUG", "status": "IN_PROGRESS", "updatedAt": "2026-07-01T10:00:00Z"},
  {"id": "C", "name": "Closed survey", "lineItemType": "TASK", "status": "SUCCEEDED", "updatedAt": "2026-08-01T10:00:00Z"},
  {"id": "U", "name": "Unplanned tidy", "lineItemType": "TASK", "status": "BACKLOG"}
])";

// Hands a made-up button event straight to the widget without moving the screen pointer. The
// widget must already be realized, since the event needs its GDK window. The position inside the
// widget is fixed and only the root x varies, which is what a drag that follows the screen
// position reads.
void sendButton(Gtk::Widget& widget, GdkEventType type, double xRoot) {
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free drops a reference to the event's window, so the event must hold one of its own.
  // Without it the free would take away a reference that belongs to the widget.
  event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->button.button = 1;
  event->button.x = 5;
  event->button.y = 5;
  event->button.x_root = xRoot;
  // An event from gdk_event_new carries no device, and GTK expects a pointer event to have one.
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

void sendMotion(Gtk::Widget& widget, double xRoot) {
  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  event->motion.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->motion.x_root = xRoot;
  // A made-up motion does not know of the press sent before it, so the state has to say that
  // button 1 is held for the motion to count as part of a drag.
  event->motion.state = GDK_BUTTON1_MASK;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

class ListTabTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  ListTabTest() {
    // The handler reads status and hold at each request, not when it is registered, so a test can
    // change the next answer halfway through. The hold applies only to a 200 answer; a failing
    // status is answered at once.
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      return status == 200 ? FakeResponse{.status = 200, .body = kIssues, .hold = hold}
                           : FakeResponse{.status = status, .body = "{}"};
    });
  }

  // The tab in a window `width` wide, its list loaded.
  void open(int width) {
    // The window owns the managed tab, so tab_ is a plain pointer that is valid only as long as
    // window_ holds this window. The call does not wait for the backend's answer: a caller settles
    // on a widget name before it touches the list.
    auto* tab = Gtk::make_managed<ListTab>(container_, "p1");
    window_ = test::showInWindow(*tab, width, 900);
    tab_ = tab;
  }

  // Looks at mapped widgets only, so a hidden or pooled widget that still has the name counts as
  // absent and gives null. Tests rely on this to show that something has left the screen.
  [[nodiscard]] Gtk::Widget* find(const std::string& name) { return test::findMappedWidgetByName(*window_, name); }
  // Gives false when the widget has not appeared before the loop's time limit, so callers assert
  // on the result.
  [[nodiscard]] bool settle(const std::string& name) {
    return test::runLoopUntil([&] {
      test::pumpEvents();
      return find(name) != nullptr;
    });
  }
  // One pass is not enough, because an allocation can bind rows or ask for another layout that
  // shows only in the next frame. A frame that fails to come within its half second is not an
  // error, as an idle window may have nothing to paint.
  void settleLayout() {
    for (int i = 0; i < 4; ++i) {
      test::runPendingEvents();
      (void)test::waitForPaintedFrame(*window_, std::chrono::milliseconds(500));
    }
  }
  // The ids of the rows the tree has bound, in row order (its pooled widgets keep their last names).
  [[nodiscard]] std::vector<std::string> shownRows() {
    std::vector<std::string> ids;
    auto& rows = tab_->issueView()->treeView().rows();
    for (std::size_t i = 0; i < rows.rowCount(); ++i) {
      // Rows outside the bound range have no widget and are skipped, so the result covers the rows
      // in and near view. The six characters cut off are the "issue_" prefix: "issue_B" gives "B".
      if (Gtk::Widget* row = rows.boundWidget(i)) ids.push_back(std::string(row->get_name()).substr(6));
    }
    return ids;
  }
  // Asks the row list by index instead of searching by name, since a pooled widget can still carry
  // the name of an issue it showed earlier. Null means the issue is filtered out, collapsed away
  // or too far out of view to be bound.
  [[nodiscard]] Gtk::Widget* boundRow(const std::string& id) {
    auto& rows = tab_->issueView()->treeView().rows();
    for (std::size_t i = 0; i < rows.rowCount(); ++i) {
      Gtk::Widget* row = rows.boundWidget(i);
      if (row && row->get_name() == "issue_" + id) return row;
    }
    return nullptr;
  }
  // An ASSERT in a helper such as this one returns from the helper alone. The test has then failed
  // but its body goes on.
  void clickCard(const std::string& id) {
    Gtk::Widget* row = boundRow(id);
    ASSERT_NE(row, nullptr) << id;
    // In selection mode the tile's cover takes the click.
    Gtk::Widget* card = test::findWidgetByName(*row, "selectable_issue_tile_cover");
    if (!card) card = test::findWidgetByName(*row, "issue_row_card");
    ASSERT_NE(card, nullptr) << id;
    test::clickAt(*card, 60, 10);
    test::runPendingEvents();
  }
  // Holds the real pointer down until the selection bar shows. Entering selection mode rebuilds
  // the cards, so the release goes to the window and not to the card that was pressed, and the
  // layout is settled before the caller looks up rows again.
  void longPress(const std::string& id) {
    Gtk::Widget* row = boundRow(id);
    ASSERT_NE(row, nullptr) << id;
    Gtk::Widget* card = test::findWidgetByName(*row, "issue_row_card");
    ASSERT_TRUE(test::holdOnScreen(*card, 60, 10));
    ASSERT_TRUE(test::runLoopUntil([&] { return find("task_selection_bar") != nullptr; }, std::chrono::seconds(5)));
    // The card under the pointer went with the rebuild; the row stays.
    ASSERT_TRUE(test::releaseOnScreen(*window_, 20, 20));
    settleLayout();
  }

  unsigned status = 200;
  std::optional<test::FakeHold> hold;
  // Being a member of the derived fixture, the window is destroyed before the base classes and
  // what they hold, so the widgets go while the container they were given still exists.
  std::unique_ptr<Gtk::Window> window_;
  ListTab* tab_ = nullptr;
};

TEST_F(ListTabTest, AFailedLoadOffersRetryWhichShowsTheProgressAndThenTheList) {
  status = 503;
  open(1280);
  ASSERT_TRUE(settle("issue_list_error"));
  EXPECT_EQ(test::labelTextOf(*window_, "issue_list_error_title"), "Failed to load issues");
  status = 200;
  // The hold is in place before the click, so the second load cannot finish before the progress is
  // seen. Releasing it lets the list through.
  hold.emplace();
  auto* retry = dynamic_cast<Gtk::Button*>(find("issue_list_retry"));
  ASSERT_NE(retry, nullptr);
  retry->clicked();
  ASSERT_TRUE(settle("issue_list_loading"));
  hold->release();
  ASSERT_TRUE(settle("issue_list_p1"));
}

TEST_F(ListTabTest, AReloadKeepsTheListItsFilterAndItsPaneOnShowUntilTheAnswerReplacesIt) {
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  clickCard("B");
  ASSERT_TRUE(settle("pane_B"));
  // Watches this very widget. A list that was torn down and built again would have the same name,
  // so looking it up by name could not tell the two apart.
  test::GoneWatch list(*find("issue_list_p1"));
  hold.emplace();
  tessarel::platform::spawn(tessarel::platform::widgetScope(*window_),
                            container_.notifier(issueProvider("p1")).reload());
  // Waits until the reload has reached the backend and is held there. The checks that follow would
  // prove nothing if the request had not yet been sent.
  ASSERT_TRUE(test::runLoopUntil([this] { return hold->held() == 1; }));
  settleLayout();
  EXPECT_EQ(find("issue_list_loading"), nullptr) << "no progress over a list that is held";
  EXPECT_FALSE(list.gone());
  EXPECT_NE(find("pane_B"), nullptr) << "the pane stays";
  hold->release();
  ASSERT_TRUE(test::runLoopUntil([this] { return !container_.read(issueProvider("p1")).isLoading(); }));
  settleLayout();
  EXPECT_FALSE(list.gone()) << "the answer replaces the list in place";
  EXPECT_NE(find("pane_B"), nullptr);
}

TEST_F(ListTabTest, AWideListFiltersSelectsAndOpensAndResizesThePane) {
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  // B was updated in July and E in June, so B comes first. S and T follow E as its child and
  // grandchild whatever their own dates, and U, which has no update time, comes last.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"B", "E", "S", "T", "U"}))
      << "newest first, closed C left out, parents open";
  auto* bar = dynamic_cast<TaskFilterBar*>(find("task_filter_bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->oneRow());
  EXPECT_EQ(test::labelTextOf(*bar, "task_filter_status_label"), "3 statuses");
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_1280"));

  auto* search = dynamic_cast<Gtk::Entry*>(find("task_filter_search"));
  ASSERT_NE(search, nullptr);
  search->grab_focus();
  test::typeText(*window_, "gabl");
  settleLayout();
  // Only T's name contains the typed text. S and E stay because a row is shown under its parents,
  // and B and U go.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"E", "S", "T"})) << "a grandchild keeps its chain";
  EXPECT_EQ(search->get_position(), 4);
  search->set_position(2);
  // Giving the view the list it already has forces a rebuild without changing any data. The caret
  // was put at 2 first, because at the end of the text a reset entry could look the same as an
  // untouched one.
  tab_->issueView()->setIssues(tab_->issueView()->state().issues());
  settleLayout();
  EXPECT_EQ(search->get_position(), 2) << "a rebuild with the same text keeps the caret";
  auto* clear = dynamic_cast<Gtk::Button*>(find("task_filter_search_clear"));
  ASSERT_NE(clear, nullptr);
  clear->clicked();
  settleLayout();
  EXPECT_EQ(shownRows().size(), 5u);

  // The pane loads the issue's details from this route, so the answer is registered before the
  // click that opens it.
  backend_.on("GET", "/go-api/pm/issues/B", [](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = R"({"id":"B","name":"Leak in bay 2","lineItemType":"BUG"})"};
  });
  clickCard("B");
  ASSERT_TRUE(settle("pane_B"));
  settleLayout();
  {
    // The row is looked up again after the click, and the inner bar is the stripe of the card, not
    // the filter bar held under the same name outside this block.
    auto* bar = dynamic_cast<tessarel::DecoratedBox*>(test::findWidgetByName(*boundRow("B"), "issue_card_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->decoration().color, tessarel::ThemeStyleProvider::currentTheme().colorScheme.primary)
        << "the pane's issue is marked in the primary colour";
  }
  settleLayout();
  ASSERT_TRUE(settle("issue_name_text")) << "the pane shows the issue's detail body";
  EXPECT_EQ(test::labelTextOf(*find("pane_B"), "issue_name_text"), "Leak in bay 2");
  EXPECT_EQ(find("pane_holder")->get_allocated_width(), 480);
  auto* divider = find("resizable_pane_divider");
  ASSERT_NE(divider, nullptr);
  // The divider follows the root position: from 700 to 600 is 100 px to the left, and as the pane
  // lies to the right of the divider it grows from 480 to 580. The stop at 650 checks that the
  // steps add up to the whole distance and are not counted twice.
  sendButton(*divider, GDK_BUTTON_PRESS, 700);
  sendMotion(*divider, 650);
  sendMotion(*divider, 600);
  sendButton(*divider, GDK_BUTTON_RELEASE, 600);
  settleLayout();
  EXPECT_EQ(find("pane_holder")->get_allocated_width(), 580) << "100 px to the left";
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_1280_pane"));

  // Selection mode hides the pane but does not forget its issue, which is why B's pane is back
  // after the cancel further down without another click.
  longPress("S");
  EXPECT_EQ(find("pane_B"), nullptr) << "selection mode hides the pane";
  EXPECT_EQ(test::labelTextOf(*window_, "selection_count"), "1 selected");
  EXPECT_FALSE(find("selection_set_status") == nullptr);
  clickCard("T");
  EXPECT_EQ(test::labelTextOf(*window_, "selection_count"), "2 selected");
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_1280_selection"));
  // The button ends selection mode for the whole list, so both S and T are dropped from the
  // selection at once.
  auto* cancel = dynamic_cast<Gtk::Button*>(find("selection_cancel"));
  ASSERT_NE(cancel, nullptr);
  cancel->clicked();
  settleLayout();
  EXPECT_EQ(find("task_selection_bar"), nullptr);
  EXPECT_NE(find("pane_B"), nullptr) << "the same issue shows again";
}

// The backend answers the selection bar's per-issue DELETE and PUT; its list then leaves deleted issues out and shows
// the new statuses.
constexpr const char* kFailedReorder = "Failed to reorder task: ApiError: stale order (code: HTTP_409)";

// Adds a backend that remembers. Every write is logged in the order it arrives and, unless
// refused, applied to the listed JSON that the next list read returns. The list route is
// registered again here, after the base constructor has done so, and this later handler is the one
// that answers.
class ListTabBatchTest : public ListTabTest {
 protected:
  ListTabBatchTest() {
    listed = tessarel::Json::parse(kIssues);
    backend_.on("GET", "/go-api/pm/projects/p1/issues",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    // These are the routes the selection bar writes to, one request for each selected issue.
    // Changes made on a single row, by drag, picker or postpone menu, go to the project's own
    // route below.
    for (const char* method : {"DELETE", "PUT"}) {
      backend_.onPrefix(method, "/go-api/pm/issues/", [this](const FakeRequest& request) {
        const std::string id = request.path.substr(std::string("/go-api/pm/issues/").size());
        // Logged before the refusal is decided, so the log also holds the writes that were turned
        // down.
        writes.push_back(request.method + " " + id + (request.body.empty() ? "" : " " + request.body));
        if (id == refusing) return FakeResponse{.status = 409, .body = R"({"message": "locked"})"};
        for (auto entry = listed.begin(); entry != listed.end(); ++entry) {
          if ((*entry)["id"] != id) continue;
          if (request.method == "DELETE") {
            // Erasing makes the loop's iterator invalid, so the loop has to end right after it.
            // The break below does that for both methods.
            listed.erase(entry);
          } else {
            (*entry)["status"] = tessarel::Json::parse(request.body)["set"]["status"];
          }
          break;
        }
        return FakeResponse{.status = 200, .body = "{}"};
      });
    }
    // Applies a change as the body states it: the keys under "remove" are dropped first and those
    // under "set" merged in afterwards, so a key named in both ends up set. With failMoves on, the
    // request is logged and answered with a conflict, which can be held back through writeHold;
    // the listed data stays as it was.
    backend_.onPrefix("PUT", "/go-api/pm/projects/p1/issues/", [this](const FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/pm/projects/p1/issues/").size());
      writes.push_back("PUT " + id + " " + request.body);
      if (failMoves) return FakeResponse{.status = 409, .body = R"({"message": "stale order"})", .hold = writeHold};
      for (tessarel::Json& entry : listed) {
        if (entry["id"] != id) continue;
        const tessarel::Json body = tessarel::Json::parse(request.body);
        if (body.contains("remove")) {
          for (const auto& [key, value] : body["remove"].items()) entry.erase(key);
        }
        if (body.contains("set")) entry.update(body["set"]);
        return FakeResponse{.status = 200, .body = entry.dump()};
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
  }
  [[nodiscard]] IssueTreeRowView* rowView(const std::string& id) {
    return dynamic_cast<IssueTreeRowView*>(boundRow(id));
  }
  // Returns the object the view itself holds, not a copy, so a test can see a value change in
  // place and can offer the same issue to a row as a dragged one. Null means the view has no such
  // issue.
  [[nodiscard]] std::shared_ptr<tessarel::LineItem> issue(const std::string& id) {
    for (const auto& entry : *tab_->issueView()->state().issues()) {
      if (entry->id == id) return entry;
    }
    return nullptr;
  }
  // Emits the button's signal without the pointer, so it does not depend on where the button lies.
  // The name must belong to a mapped button, and pending events run afterwards so that the effect
  // is there on return.
  void press(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::runPendingEvents();
  }
  [[nodiscard]] std::size_t listReads() const { return backend_.requestCount("GET", "/go-api/pm/projects/p1/issues"); }

  tessarel::Json listed;
  std::vector<std::string> writes;
  bool failMoves = false;
  std::optional<test::FakeHold> writeHold;
  std::string refusing;
};

TEST_F(ListTabBatchTest, DraggingOntoARowsMiddleMakesASubtaskAndItsOwnSubtreeRefusesEveryDrop) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  ASSERT_NE(find("drag_U"), nullptr) << "outside selection mode each row has its handle";
  IssueTreeRowView* task = rowView("T");
  ASSERT_NE(task, nullptr);
  const double height = task->get_allocated_height();
  ASSERT_GT(height, 0);
  // E is the parent of T's parent, so taking it would make an issue its own ancestor. The refusal
  // holds for the whole row, not just its middle.
  EXPECT_EQ(task->dragMotion(issue("E"), height / 2), std::nullopt) << "an ancestor onto its own subtree";
  EXPECT_TRUE(task->refusesDragOver());
  // The two bands take 48 px together. A taller row has a middle left for making a sub-task, while
  // in a row of 48 px or less the centre still falls in the upper band and means above. The height
  // depends on the fonts, so both outcomes are allowed for.
  EXPECT_EQ(task->dragMotion(issue("U"), height / 2),
            height > 48 ? IssueDropIntent::makeSubtask : IssueDropIntent::above)
      << "a TASK takes a TASK in the middle of a row taller than its two bands";
  EXPECT_EQ(task->dragMotion(issue("U"), 2), IssueDropIntent::above);
  settleLayout();
  EXPECT_NE(find("insertion_line_top"), nullptr);
  task->dragLeave();

  IssueTreeRowView* bug = rowView("B");
  ASSERT_NE(bug, nullptr);
  ASSERT_NE(bug->handle(), nullptr);
  bug->setHovered(false);
  EXPECT_EQ(bug->handle()->targetOpacity(), 0.18) << "faint without the pointer";
  bug->setHovered(true);
  EXPECT_EQ(bug->handle()->targetOpacity(), 1.0);
  bug->setHovered(false);
  // One pixel from the bottom is in the lower band, so the drop lands after B. The same row
  // refuses B itself at any band, here tried near the top.
  EXPECT_EQ(bug->dragMotion(issue("U"), bug->get_allocated_height() - 1), IssueDropIntent::below);
  EXPECT_EQ(bug->dragMotion(issue("B"), 2), std::nullopt) << "itself";
  bug->dragLeave();

  // This row is in no window and has been given no actions, so there is nothing that could carry
  // out a drop.
  IssueTreeRowView loose;
  EXPECT_EQ(loose.dragMotion(issue("U"), 5), std::nullopt) << "a row given no drop actions takes nothing";
  // Both checks say yes to everything, so whatever is refused or chosen from here on comes from
  // the row's own rules. The reparent action only writes a log entry and leaves the backend alone.
  const IssueTreeRowView::Actions takesAll{.canReorder = [](const tessarel::LineItem&) { return true; },
                                           .canReparent = [](const tessarel::LineItem&) { return true; },
                                           .onReparent =
                                               [this](std::shared_ptr<tessarel::LineItem> dragged) {
                                                 writes.push_back("reparent " + dragged->id.value_or(""));
                                               }};
  loose.show(IssueTreeRow{.issue = issue("S"), .root = issue("E")}, false, false, false, takesAll);
  // Without an allocated height there are no bands to measure, so even a position near the top
  // falls back to making a sub-task.
  EXPECT_EQ(loose.dragMotion(issue("B"), 5), IssueDropIntent::makeSubtask) << "a row not laid out yet";

  // A card as tall as the wide layout's two lines has a middle band: STORY S takes BUG B as a sub-task.
  IssueTreeRowView tall;
  tall.show(IssueTreeRow{.issue = issue("S"), .depth = 1, .root = issue("E")}, false, false, false, takesAll);
  tall.set_size_request(-1, 100);
  auto tallWindow = test::showInWindow(tall, 1280, 100);
  for (int i = 0; i < 4; ++i) {
    test::runPendingEvents();
    (void)test::waitForPaintedFrame(*tallWindow, std::chrono::milliseconds(500));
  }
  // At 50 of 100 px the pointer is well clear of both bands.
  EXPECT_EQ(tall.dragMotion(issue("B"), 50), IssueDropIntent::makeSubtask);
  test::runPendingEvents();
  (void)test::waitForPaintedFrame(*tallWindow, std::chrono::milliseconds(500));
  EXPECT_NE(test::findMappedWidgetByName(*tallWindow, "drop_badge"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*tallWindow, "list_tab_1280_make_subtask"));
  // The drop runs the reparent action once and reports that it was taken; the log entry checked
  // next shows which issue it was given.
  EXPECT_TRUE(tall.dragDrop(issue("B"), 50));
  EXPECT_EQ(writes, (std::vector<std::string>{"reparent B"}));
  EXPECT_EQ(tall.dropIntent(), std::nullopt) << "a drop clears the intent";
  // The row lives on the stack and is not owned by the window, so the window is let go while the
  // row still exists.
  tallWindow.reset();

  failMoves = true;
  writes.clear();
  IssueTreeRowView* unplanned = rowView("U");
  ASSERT_NE(unplanned, nullptr);
  // The drop is accepted at once, before the backend has answered. The refusal comes later and
  // reaches the user only as a toast, so the test waits for the write and then for the message.
  EXPECT_TRUE(unplanned->dragDrop(issue("T"), 2));
  ASSERT_TRUE(test::runLoopUntil([this] { return !writes.empty(); }));
  EXPECT_TRUE(toasts.saw(kFailedReorder, std::chrono::seconds(10)));
}

TEST_F(ListTabBatchTest, ARealDragFromAHandleToTheLowerBandOfAnotherRowMovesTheIssueBelowIt) {
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  // The real pointer acts on whatever window is on top at its position, so this one has to be in
  // front.
  window_->get_window()->raise();
  Gtk::Widget* handle = find("drag_U");
  IssueTreeRowView* target = rowView("B");
  ASSERT_TRUE(handle && target);
  const int lower = target->get_allocated_height() - 4;
  ASSERT_TRUE(test::holdOnScreen(*handle, 8, 8));
  // The first move covers 20 px, enough for GTK to take the press for a drag and not for a click.
  ASSERT_TRUE(test::moveOnScreen(*handle, 8, -12));
  // Two moves inside the lower band, 10 px and then 4 px from the bottom edge, let the row see
  // motion there before its intent is read. The release uses the second position, so the drop is
  // the one that was shown.
  ASSERT_TRUE(test::moveOnScreen(*target, 300, lower - 6));
  ASSERT_TRUE(test::moveOnScreen(*target, 320, lower));
  EXPECT_EQ(target->dropIntent(), IssueDropIntent::below) << "the row shows the drop it would take";
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_1280_real_drag_below"));
  ASSERT_TRUE(test::releaseOnScreen(*target, 320, lower));
  // Several siblings are written in the same move, so the test looks for U's request anywhere in
  // the log instead of relying on its place.
  const auto movedU = [this] {
    return std::ranges::any_of(writes, [](const std::string& write) { return write.starts_with("PUT U "); });
  };
  EXPECT_TRUE(test::runLoopUntil(movedU, std::chrono::seconds(5)))
      << "the unkeyed siblings are renumbered, U among them";
}

TEST_F(ListTabBatchTest, TheCardsPickersAndPostponeMenuSaveTheirChoiceAndAFailureRestoresTheOldValue) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  // Looks the row up on each call, since the list may have rebound its widgets after the change
  // before.
  const auto tapIn = [this](const std::string& id, const std::string& control) {
    Gtk::Widget* row = boundRow(id);
    ASSERT_NE(row, nullptr) << id;
    Gtk::Widget* widget = test::findWidgetByName(*row, control);
    ASSERT_NE(widget, nullptr) << control;
    test::clickAt(*widget, 4, 4);
    test::runPendingEvents();
  };
  ASSERT_NE(find("issue_card_B"), nullptr);
  const auto inCard = [this](const std::string& id, const std::string& name) {
    Gtk::Widget* card = find("issue_card_" + id);
    return card ? test::findWidgetByName(*card, name) : nullptr;
  };
  EXPECT_NE(inCard("E", "progress_chip"), nullptr) << "a container shows its progress when wide";
  EXPECT_EQ(inCard("E", "timer_toggle_E"), nullptr);
  EXPECT_NE(inCard("B", "timer_toggle_B"), nullptr) << "a task its time and toggle";
  EXPECT_NE(inCard("B", "timer_display_B"), nullptr);
  tapIn("B", "issue_card_status");
  ASSERT_TRUE(settle("status_picker_option_SUCCEEDED"));
  press("status_picker_option_SUCCEEDED");
  ASSERT_TRUE(test::runLoopUntil([this] { return !writes.empty(); }));
  // Comparing the whole log shows that one tap sends one request, and that its body holds the
  // changed field and nothing else.
  EXPECT_EQ(writes, (std::vector<std::string>{R"(PUT B {"set":{"status":"SUCCEEDED"}})"}));
  settleLayout();
  EXPECT_EQ(boundRow("B"), nullptr) << "a status the filters leave out takes the row away";

  writes.clear();
  tapIn("U", "postpone_menu_button");
  ASSERT_TRUE(settle("postpone_option_7"));
  press("postpone_option_7");
  ASSERT_TRUE(test::runLoopUntil([this] { return !writes.empty(); }));
  // The expected date is worked out from the fixture's clock, so the test does not depend on the
  // day it runs. Seven days are added to the local calendar date and then midnight is taken, which
  // stays a midnight even when a clock change makes one of those days longer or shorter.
  const auto today =
      tessarel::localDate(tessarel::DateTime::fromMicrosecondsSinceEpoch(clock_.wallMillis() * 1000, true));
  EXPECT_EQ(writes,
            (std::vector<std::string>{R"(PUT U {"set":{"timeEnd":")" +
                                      tessarel::localMidnight(tessarel::addDays(today, 7)).toIso8601Utc() + R"("}})"}));

  settleLayout();
  int shownU = 0;
  // Walks the whole tree and counts mapped widgets named for U. Looking up one widget by name
  // would stop at the first and miss a pooled copy that had become visible. The lambda calls
  // itself, so it is held in a std::function.
  std::function<void(Gtk::Widget&)> count = [&](Gtk::Widget& widget) {
    if (widget.get_name() == "issue_U" && widget.get_mapped()) ++shownU;
    if (auto* inside = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : inside->get_children()) count(*child);
    }
  };
  count(tab_->issueView()->treeView().rows());
  EXPECT_EQ(shownU, 1) << "a row the list put back in its pool stays hidden when the view rebuilds";
  failMoves = true;
  writes.clear();
  tapIn("T", "issue_card_status");
  ASSERT_TRUE(settle("status_picker_option_IN_PROGRESS"));
  press("status_picker_option_IN_PROGRESS");
  // The picker has shown the new status before the backend refused it, so a failure has two
  // effects to check: the message, and the old status put back in the view's own object.
  EXPECT_TRUE(toasts.saw("Failed to update task: ApiError: stale order (code: HTTP_409)", std::chrono::seconds(10)));
  EXPECT_EQ(issue("T")->status, tessarel::ProcessingStatus::notStarted) << "the old value is back";
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_1280_cards"));
}

TEST_F(ListTabBatchTest, ACardDestroyedWhileItsWriteRunsLeavesTheWriteToEndAndShowsNothing) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  failMoves = true;
  writeHold.emplace();
  Gtk::Widget* row = boundRow("T");
  ASSERT_NE(row, nullptr);
  Gtk::Widget* pill = test::findWidgetByName(*row, "issue_card_status");
  ASSERT_NE(pill, nullptr);
  test::clickAt(*pill, 4, 4);
  ASSERT_TRUE(settle("status_picker_option_IN_PROGRESS"));
  press("status_picker_option_IN_PROGRESS");
  // The window must go while the write is under way, so the test first waits until the backend
  // holds the request.
  ASSERT_TRUE(test::runLoopUntil([this] { return writeHold->held() == 1; }));
  // Destroys the tab and the card that started the write. The pointer to the tab is cleared as
  // well, since nothing may reach through it from here on.
  window_.reset();
  tab_ = nullptr;
  writeHold->release();
  test::runUntilIdle();
  EXPECT_EQ(writes, (std::vector<std::string>{R"(PUT T {"set":{"status":"IN_PROGRESS"}})"}));
  // That no toast appears can be judged only by waiting a while for one, so this check uses a
  // short limit where the others allow seconds.
  EXPECT_FALSE(
      toasts.saw("Failed to update task: ApiError: stale order (code: HTTP_409)", std::chrono::milliseconds(200)));
  // With the window gone, the tasks are read from the provider. The container outlives the
  // widgets, and it is there that the failed write has to restore the status.
  const auto* held = container_.read(issueProvider("p1")).value();
  ASSERT_TRUE(held);
  const auto shown = std::ranges::find(*held, std::optional<std::string>("T"), &tessarel::LineItem::id);
  ASSERT_NE(shown, held->end());
  EXPECT_EQ((*shown)->status, tessarel::ProcessingStatus::notStarted)
      << "the failed value is put back in the project's tasks even with no card to show it";
}

// At 600 px the cards drop what does not fit: an idle task shows no time and an epic no progress,
// both of which the 1280 px list does show.
TEST_F(ListTabBatchTest, ANarrowListShowsCompactCards) {
  open(600);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  auto* card = dynamic_cast<IssueCard*>(find("issue_card_B"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->layout(), IssueCardLayout::compact);
  EXPECT_EQ(test::findWidgetByName(*card, "timer_display_B"), nullptr) << "no time while its timer is idle";
  Gtk::Widget* epic = find("issue_card_E");
  ASSERT_NE(epic, nullptr);
  EXPECT_EQ(test::findWidgetByName(*epic, "progress_chip"), nullptr) << "no progress when compact";
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_600_compact"));
}

// A card learns its width when first measured, so it is built once, in that width's layout, in a narrow list and in
// one wide enough for the inline layout alike.
TEST_F(ListTabBatchTest, EachCardIsBuiltOnceInTheLayoutOfItsWidth) {
  struct Case {
    int width;
    IssueCardLayout layout;
  };
  for (const Case& row : {Case{600, IssueCardLayout::compact}, Case{1800, IssueCardLayout::wideInline}}) {
    SCOPED_TRACE(row.width);
    // Opening again replaces window_, so the second width gets a new tab with new cards and its
    // build count starts from nothing.
    open(row.width);
    ASSERT_TRUE(settle("issue_list_p1"));
    settleLayout();
    auto* card = dynamic_cast<IssueCard*>(find("issue_card_B"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->layout(), row.layout);
    // A count of 2 would mean that the card was first built for a guessed width and then again for
    // the real one.
    EXPECT_EQ(card->builds(), 1);
  }
}

TEST_F(ListTabBatchTest, ACardsAddSubtaskOpensTheCreateDialogForItsIssueAndTheNewChildShowsUnderIt) {
  listed.push_back({{"id", "M"}, {"name", "Handover"}, {"lineItemType", "MILESTONE"}, {"status", "BACKLOG"}});
  std::vector<tessarel::Json> created;
  // Stands in for the create route: it gives the posted issue the id N and a status, and adds it
  // to the listed data so that the next read includes it. The vector it fills belongs to this test
  // body, so the handler is of use only while the body runs.
  backend_.on("POST", "/go-api/pm/projects/p1/issues", [this, &created](const FakeRequest& request) {
    tessarel::Json issue = tessarel::Json::parse(request.body);
    issue["id"] = "N";
    issue["status"] = "BACKLOG";
    created.push_back(issue);
    listed.push_back(issue);
    return FakeResponse{.status = 201, .body = issue.dump()};
  });
  open(1280);
  ASSERT_TRUE(settle("issue_card_M"));
  settleLayout();
  EXPECT_EQ(test::findWidgetByName(*find("issue_card_M"), "issue_card_add_subtask"), nullptr)
      << "a milestone takes no children";
  Gtk::Widget* add = test::findWidgetByName(*find("issue_card_B"), "issue_card_add_subtask");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(std::string(add->get_tooltip_text()), "Add subtask");

  test::clickAt(*add, 4, 4);
  ASSERT_TRUE(settle("create_task_dialog"));
  auto* title = dynamic_cast<Gtk::Label*>(find("create_task_title"));
  ASSERT_NE(title, nullptr);
  // The title depends on the type of the parent, so this wording shows that the dialog was told
  // about B and is not the one for a new top-level issue.
  EXPECT_EQ(std::string(title->get_text()), "Add investigation tasks") << "the dialog is for a child of the bug";
  auto* name = dynamic_cast<Gtk::Entry*>(find("create_task_name_field"));
  ASSERT_NE(name, nullptr);
  name->set_text("Trace the gutter");
  press("create_task_confirm");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("create_task_dialog") == nullptr; }));
  ASSERT_EQ(created.size(), 1U);
  EXPECT_EQ(created[0]["parentLineItem"]["id"], "B");
  EXPECT_EQ(created[0]["name"], "Trace the gutter");

  settleLayout();
  // A parent that has just gained its first child starts collapsed, as after any new list.
  Gtk::Widget* chevron = test::findWidgetByName(*boundRow("B"), "issue_card_chevron");
  ASSERT_NE(chevron, nullptr) << "the bug now has a child to show";
  // Opens B, because N has no row to find as long as its parent is collapsed.
  test::clickAt(*chevron, 4, 4);
  settleLayout();
  const std::vector<std::string> rows = shownRows();
  const auto bug = std::find(rows.begin(), rows.end(), "B");
  ASSERT_NE(bug, rows.end());
  // B must not be the last row, or the next line would read past the end of the list.
  ASSERT_NE(bug + 1, rows.end());
  EXPECT_EQ(*(bug + 1), "N") << "the new issue is listed as the bug's child: " << ::testing::PrintToString(rows);
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_card_add_subtask"));
}

TEST_F(ListTabBatchTest, ANestedCardDrawsAGuidePerAncestorLevelBehindItsIndentedContent) {
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  Gtk::Widget* card = find("issue_card_T");  // a task under a story under the epic: depth 2
  ASSERT_NE(card, nullptr);
  Gtk::Widget* content = test::findWidgetByName(*card, "issue_card_content");
  ASSERT_NE(content, nullptr);
  int x = -1;
  int y = -1;
  ASSERT_TRUE(content->translate_coordinates(*card, 0, 0, x, y));
  // At depth 2 the content starts at 16 × 2 + 16 = 48 px, which leaves room for one guide in each
  // of the two levels before it.
  EXPECT_EQ(x, 48) << "16 × depth + 16";
  const int width = card->get_allocated_width();
  const int height = card->get_allocated_height();
  // The card is drawn alone onto an empty image, so coordinates count from its own corner and
  // nothing behind it shows. A pixel with no alpha is therefore one the card has not painted.
  const Cairo::RefPtr<Cairo::ImageSurface> drawn = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  gtk_widget_draw(card->gobj(), Cairo::Context::create(drawn)->cobj());
  drawn->flush();
  // A row of the image takes stride bytes, which can be more than four times the width. In this
  // format the alpha is the fourth byte of a pixel on a little-endian machine.
  const auto alphaAt = [&drawn](int column, int row) {
    return drawn->get_data()[row * drawn->get_stride() + column * 4 + 3];
  };
  // The guides lie 16 px apart at 16 × level + 8: 24 for the first level and 40 for the second.
  // Sampling next to the top, in the middle and next to the bottom shows that each line runs
  // unbroken, so it joins up with the rows above and below.
  for (const int row : {1, height / 2, height - 2}) {
    EXPECT_GT(alphaAt(24, row), 0) << "the first guide, over the card's whole height; row " << row;
    EXPECT_GT(alphaAt(40, row), 0) << "the second guide; row " << row;
    EXPECT_EQ(alphaAt(30, row), 0) << "nothing between the guides; row " << row;
    EXPECT_EQ(alphaAt(8, row), 0) << "nothing before the first; row " << row;
  }
}

TEST(RootCardPieceShapeTest, EachRowCarriesTheCardOnPastItsOpenEdgesAndCutsItToItsOwnShare) {
  const tessarel::PaintRect at{12, 6, 400, 50};
  // The piece covers 6 to 56. On an open edge the card goes on for 40 px, to 96 below or -34
  // above, so its rounded corners and its outline there fall outside the row. On a closed edge the
  // drawing band reaches 6 px further, to 0 above or 62 below, for the shadow; on an open edge it
  // stops at the piece.
  const struct {
    IssueCardPiece piece;
    double cardTop, cardBottom, bandTop, bandBottom;
  } cases[] = {
      {IssueCardPiece::single, 6, 56, 0, 62},    // the whole card, its shadow into the room above and below
      {IssueCardPiece::top, 6, 96, 0, 56},       // rounded top; goes on below, the shadow cut at the row's end
      {IssueCardPiece::middle, -34, 96, 6, 56},  // only the sides show
      {IssueCardPiece::bottom, -34, 56, 6, 62},
  };
  for (const auto& c : cases) {
    const RootCardPieceShape shape = rootCardPieceShape(c.piece, at);
    const int piece = static_cast<int>(c.piece);
    EXPECT_EQ(shape.card.y, c.cardTop) << piece;
    EXPECT_EQ(shape.card.y + shape.card.height, c.cardBottom) << piece;
    EXPECT_EQ(shape.card.x, 12) << piece;
    EXPECT_EQ(shape.card.width, 400) << piece;
    EXPECT_EQ(shape.bandTop, c.bandTop) << piece;
    EXPECT_EQ(shape.bandBottom, c.bandBottom) << piece;
    EXPECT_EQ(shape.pieceTop, 6) << "the outline stays on the piece; " << piece;
    EXPECT_EQ(shape.pieceBottom, 56) << piece;
  }
}

TEST_F(ListTabBatchTest, TheRowsOfARootCardDrawItsOutlineOnlyOnItsOuterEdgesAndItsShadowAroundIt) {
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  // Keeps a row's picture together with the place of its card piece in it, so that the checks can
  // measure from the edges of the piece.
  struct Drawn {
    Cairo::RefPtr<Cairo::ImageSurface> image;
    Gdk::Rectangle piece;
    // Reads a pixel as one 32-bit value, where the alpha is the top eight bits whatever the byte
    // order. That is what the shifts by 24 further down take out.
    [[nodiscard]] std::uint32_t at(int x, int y) const {
      return *reinterpret_cast<const std::uint32_t*>(image->get_data() + y * image->get_stride() + x * 4);
    }
  };
  const auto draw = [this](const std::string& id) {
    Gtk::Widget* row = boundRow(id);
    // The lambda returns a value, and an ASSERT can leave only a function that returns nothing. So
    // it records the failure and gives back an empty Drawn, whose missing image stops the test
    // below.
    EXPECT_NE(row, nullptr) << id;
    Gtk::Widget* piece = row ? test::findWidgetByName(*row, "issue_card_piece") : nullptr;
    EXPECT_NE(piece, nullptr) << id;
    if (!piece) return Drawn{};
    int x = 0;
    int y = 0;
    EXPECT_TRUE(piece->translate_coordinates(*row, 0, 0, x, y));
    Drawn drawn{
        Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, row->get_allocated_width(), row->get_allocated_height()),
        Gdk::Rectangle(x, y, piece->get_allocated_width(), piece->get_allocated_height())};
    gtk_widget_draw(row->gobj(), Cairo::Context::create(drawn.image)->cobj());
    drawn.image->flush();
    return drawn;
  };
  // E opens the epic's card, S is in its middle and T ends it; U is a card of its own.
  const Drawn middle = draw("S");
  const Drawn bottom = draw("T");
  const Drawn single = draw("U");
  ASSERT_TRUE(middle.image && bottom.image && single.image);
  for (const Drawn* drawn : {&middle, &bottom, &single}) {
    const Gdk::Rectangle& p = drawn->piece;
    const int mid = p.get_y() + p.get_height() / 2;
    const int right = p.get_x() + p.get_width() - 1;
    // The last column of the piece is compared with one 3 px further in. They differ only if a
    // line is drawn along the edge, so the test does not depend on the theme's colours. Two pixels
    // outside the piece there should be some shadow.
    EXPECT_NE(drawn->at(right, mid), drawn->at(right - 3, mid)) << "the outline down the right side";
    EXPECT_GT(drawn->at(right + 2, mid) >> 24, 0u) << "the shadow beside the card";
  }
  const auto bottomEdge = [](const Drawn& drawn) {
    const Gdk::Rectangle& p = drawn.piece;
    // Past the corners' curve, under the content's 8 px bottom margin.
    const int x = p.get_x() + p.get_width() - 20;
    const int last = p.get_y() + p.get_height() - 1;
    return std::pair{drawn.at(x, last), drawn.at(x, last - 3)};
  };
  // Here the same comparison must find no difference: S has T below it in the same card, and a
  // line under S would cut the card in two.
  EXPECT_EQ(bottomEdge(middle).first, bottomEdge(middle).second) << "no outline where the card goes on";
  EXPECT_NE(bottomEdge(bottom).first, bottomEdge(bottom).second) << "the card's last row closes it";
  const Gdk::Rectangle& last = bottom.piece;
  EXPECT_GT(bottom.at(last.get_x() + 100, last.get_y() + last.get_height() + 1) >> 24, 0u) << "the shadow below it";
  EXPECT_EQ(middle.piece.get_y(), 0) << "a middle row has no room above its piece";
  EXPECT_EQ(single.piece.get_y(), 6) << "half the 12 px between cards";
}

TEST(IssueCardLayoutTest, TheRowHoverBackgroundIsThePrimaryColourFainterInALightTheme) {
  tessarel::ThemeData light = tessarel::ThemeStyleProvider::currentTheme();
  // Both themes share one primary colour and differ only in brightness, so the expected colours
  // differ in their alpha alone, 44 in the light theme and 72 in the dark one.
  light.brightness = tessarel::Brightness::light;
  tessarel::ThemeData dark = light;
  dark.brightness = tessarel::Brightness::dark;
  EXPECT_EQ(rowHoverBackground(light), cadix::withAlpha(light.colorScheme.primary, 44));
  EXPECT_EQ(rowHoverBackground(dark), cadix::withAlpha(dark.colorScheme.primary, 72));
}

TEST(IssueCardLayoutTest, TheWidthInsideTheCardPicksTheLayout) {
  // Each limit is the first width of the wider layout: 560 is already wide and 1200 already
  // inline. The width meant is that inside the card, which is less than the window's.
  EXPECT_EQ(issueCardLayoutFor(559), IssueCardLayout::compact);
  EXPECT_EQ(issueCardLayoutFor(560), IssueCardLayout::wide);
  EXPECT_EQ(issueCardLayoutFor(1199), IssueCardLayout::wide);
  EXPECT_EQ(issueCardLayoutFor(1200), IssueCardLayout::wideInline);
}

TEST_F(ListTabBatchTest, DeleteAsksFirstACancelKeepsTheSelectionAndAConfirmedDeleteReloadsTheList) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  longPress("B");
  press("selection_delete");
  ASSERT_TRUE(settle("selection_delete_card"));
  EXPECT_EQ(test::labelTextOf(*window_, "selection_delete_title"), "Delete 1 task?");
  EXPECT_EQ(test::labelTextOf(*window_, "selection_delete_message"),
            "This will move the selected tasks to the trash. You can restore them later.");
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_1280_delete_dialog"));
  press("selection_delete_cancel");
  settleLayout();
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(test::labelTextOf(*window_, "selection_count"), "1 selected") << "a cancel keeps the selection";

  // Counted after the cancel, so that the one extra read found below belongs to the confirmed
  // delete.
  const std::size_t readsBefore = listReads();
  press("selection_delete");
  ASSERT_TRUE(settle("selection_delete_confirm"));
  press("selection_delete_confirm");
  EXPECT_TRUE(toasts.saw("Deleted 1 tasks", std::chrono::seconds(10)));
  // Comparing the whole log also shows that the cancelled dialog sent nothing.
  EXPECT_EQ(writes, (std::vector<std::string>{"DELETE B"}));
  EXPECT_EQ(listReads(), readsBefore + 1);
  settleLayout();
  EXPECT_EQ(find("task_selection_bar"), nullptr) << "selection mode ends";
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"E", "S", "T", "U"}));
}

TEST_F(ListTabBatchTest, ADeleteTheBackendRefusesForOneIssueSaysSoReloadsAndEndsSelectionMode) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  longPress("B");
  clickCard("U");
  // Set after both issues are selected and before the delete, so the backend takes B and turns U
  // down. What has been deleted is not brought back, so the list has to be read again to show
  // which of the two is left.
  refusing = "U";
  const std::size_t readsBefore = listReads();
  press("selection_delete");
  ASSERT_TRUE(settle("selection_delete_confirm"));
  EXPECT_EQ(test::labelTextOf(*window_, "selection_delete_title"), "Delete 2 tasks?");
  press("selection_delete_confirm");
  EXPECT_TRUE(toasts.saw("Failed to delete tasks: ApiError: locked (code: HTTP_409)", std::chrono::seconds(10)));
  EXPECT_EQ(listReads(), readsBefore + 1) << "the list is fetched again after a failure too";
  settleLayout();
  EXPECT_EQ(find("task_selection_bar"), nullptr);
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"E", "S", "T", "U"})) << "B went; U stayed";
}

TEST_F(ListTabBatchTest, SetStatusSendsOnePutPerSelectedIssueAndADismissedPickerKeepsTheSelection) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  longPress("B");
  clickCard("U");
  ASSERT_EQ(test::labelTextOf(*window_, "selection_count"), "2 selected");
  press("selection_set_status");
  ASSERT_TRUE(settle("status_picker_option_SUCCEEDED"));
  auto* barrier = find("overlay_dialog_barrier");
  ASSERT_NE(barrier, nullptr);
  // A click outside the picker closes it without a choice. That must neither write anything nor
  // end selection mode, because the user may want to try again.
  test::clickAt(*barrier);
  settleLayout();
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(test::labelTextOf(*window_, "selection_count"), "2 selected");

  press("selection_set_status");
  ASSERT_TRUE(settle("status_picker_option_SUCCEEDED"));
  press("status_picker_option_SUCCEEDED");
  EXPECT_TRUE(toasts.saw("Updated 2 tasks", std::chrono::seconds(10)));
  // There is one request for each issue, B before U, and each body holds just the status.
  EXPECT_EQ(writes, (std::vector<std::string>{R"(PUT B {"set":{"status":"SUCCEEDED"}})",
                                              R"(PUT U {"set":{"status":"SUCCEEDED"}})"}));
  settleLayout();
  EXPECT_EQ(find("task_selection_bar"), nullptr);
}

TEST_F(ListTabTest, ANarrowListPushesTheIssuesOwnPageUnderTheModulesBasePath) {
  tessarel::platform::RouterConfig config;
  const auto cadixConfig = std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = true});
  // Builds the tab only for the list's address; any other address gets an empty scope, which is
  // enough here because the test looks at the router and not at the issue's page. The scope hands
  // the base path to the tab inside it, and the tab's link is built from that.
  config.notFound = [this, cadixConfig](const tessarel::platform::RouteState& state) -> Gtk::Widget* {
    auto* scope = Gtk::make_managed<CadixConfigScope>(cadixConfig);
    if (state.location.rfind("/cadix/list", 0) == 0) {
      auto* tab = Gtk::make_managed<ListTab>(container_, "p1");
      tab_ = tab;
      scope->pack_start(*tab, true, true);
    }
    return scope;
  };
  auto router = tessarel::platform::Router::create(std::move(config));
  router->start("/cadix/list");
  auto* view = Gtk::make_managed<tessarel::platform::RouterView>(router);
  window_ = test::showInWindow(*view, 800, 900);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  clickCard("B");
  // The click starts a navigation that may not be done on return, so the test waits for the
  // address to change before it compares it.
  ASSERT_TRUE(test::runLoopUntil([&router] { return router->location() != "/cadix/list"; }));
  EXPECT_EQ(router->location(), "/cadix/projects/p1/issues/B");
  EXPECT_TRUE(router->canPop()) << "pushed, so back returns to the list";
}

TEST_F(ListTabTest, ANarrowListPutsTheChipsUnderTheFieldAndOpensNoPane) {
  open(800);
  ASSERT_TRUE(settle("issue_list_p1"));
  settleLayout();
  auto* bar = dynamic_cast<TaskFilterBar*>(find("task_filter_bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->oneRow());
  // At this width a click does not use the side pane. The test settles first, so that a pane would
  // have had time to appear before it is looked for.
  clickCard("B");
  settleLayout();
  EXPECT_EQ(find("pane_B"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "list_tab_800"));
}

TEST_F(ListTabTest, TenThousandIssuesMakeWidgetsOnlyForTheRowsInView) {
  auto issues = std::make_shared<IssueList>();
  for (int i = 0; i < 10'000; ++i) {
    auto issue = std::make_shared<tessarel::LineItem>("i" + std::to_string(i));
    issue->name = "Issue " + std::to_string(i);
    issue->status = tessarel::ProcessingStatus::backlog;
    // Builds four levels: the first 10 issues are roots, the next 50 sit under those, the next 500
    // under these 50, and the rest under the 500. Issue 1234, for one, gets 60 + 1234 % 500 = 294
    // as its parent. A parent's index is lower than its child's in each case, so it is already in
    // the list.
    if (i >= 10) issue->parentLineItem = (*issues)[i < 60 ? i % 10 : i < 560 ? 10 + i % 50 : 60 + i % 500];
    issues->push_back(issue);
  }
  auto* view = Gtk::make_managed<HierarchicalIssueView>(container_, "issue_list_big", issues,
                                                        HierarchicalIssueViewOptions{.editing = false});
  window_ = test::showInWindow(*view, 1280, 900);
  settleLayout();
  tessarel::RecyclingRowList& rows = view->treeView().rows();
  // The first count shows that the tree knows about every issue, and the second that it made
  // widgets for just a few of them. Either check alone could pass with a list that is cut short or
  // one that builds everything.
  EXPECT_EQ(rows.rowCount(), 10'000u) << "every parent starts expanded";
  EXPECT_LT(rows.boundCount(), 60u) << "a screen of rows and half a screen each side";
  // Cuts the links made above, so that no issue keeps another alive through its parent.
  for (const auto& issue : *issues) issue->parentLineItem.reset();
}

TEST_F(ListTabTest, TheFlatViewHandsItsBuilderTheVeryListAndSaysWhenAnActiveFilterLeavesNothing) {
  auto issues = std::make_shared<IssueList>();
  issues->push_back(std::make_shared<tessarel::LineItem>("a"));
  issues->front()->name = "Roof";
  std::vector<SharedIssueList> built;
  auto* view = Gtk::make_managed<FilteredIssuesView>(
      issues,
      [&](const SharedIssueList& shown) {
        built.push_back(shown);
        return Gtk::make_managed<Gtk::Label>("body");
      },
      true);
  window_ = test::showInWindow(*view, 1000, 400);
  ASSERT_FALSE(built.empty());
  // Compares the shared pointers, not their contents: with no filter active the builder has to get
  // the caller's own list and no copy.
  EXPECT_EQ(built.back(), issues) << "nothing active";
  auto* search = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*view, "task_filter_search"));
  ASSERT_NE(search, nullptr);
  search->set_text("zzz");
  settleLayout();
  EXPECT_NE(find("no_matches"), nullptr);
  search->set_text("");
  settleLayout();
  EXPECT_EQ(find("no_matches"), nullptr);
  // Once the text is cleared the original pointer comes back, where a filtered copy with the same
  // entries would fail this.
  EXPECT_EQ(built.back(), issues);
}

// Needs GTK but no backend or signed-in user, since the bars under test are given their state and
// callbacks directly.
class TaskFilterBarTest : public testing::Test, protected test::GtkFirst {};

TEST_F(ListTabTest, AGivenSubtreeIsShownUnderTheScopedKeyWithoutALoad) {
  auto issues = std::make_shared<IssueList>();
  issues->push_back(std::make_shared<tessarel::LineItem>("a"));
  // Passing the list in makes the tab show just that part of the project. It gets a name of its
  // own, so its state is kept apart from that of the full list.
  auto* tab = Gtk::make_managed<ListTab>(container_, "p1", issues);
  window_ = test::showInWindow(*tab, 1280, 600);
  tab_ = tab;
  settleLayout();
  EXPECT_NE(find("issue_list_p1_scoped"), nullptr);
  // The cards' custom field chips read the project's field definitions; the issues themselves are not loaded.
  for (const auto& request : backend_.requests()) {
    // Every request seen must be the one for field definitions, so a read of the issues would fail
    // here. Having seen no request at all passes too.
    EXPECT_EQ(request.method + " " + request.path, "GET /go-api/pm/projects/p1/custom-fields");
  }
}

TEST_F(TaskFilterBarTest, TheSelectionBarOffersOnlyCancelAndSelectAllWithNothingSelected) {
  tessarel::platform::ProviderContainer container;
  auto issues = std::make_shared<IssueList>();
  for (const char* id : {"a", "b"}) issues->push_back(std::make_shared<tessarel::LineItem>(id));
  for (const std::size_t count : {std::size_t{0}, std::size_t{2}}) {
    TaskSelectionBar bar(container, "issue_list_bar", {});
    // The bar exists before the state changes, so this also checks that it follows later updates.
    // Both rounds use the same key, so the second starts from what the first left behind; leaving
    // selection first clears that before the wanted number of issues is selected.
    container.notifier(issueBatchControllerProvider("issue_list_bar")).update([&](IssueListViewState& state) {
      state.setIssues(issues);
      state.exitSelection();
      for (std::size_t i = 0; i < count; ++i) state.enterSelection(*(*issues)[i]->id);
    });
    const auto enabled = [&](const char* name) { return test::findWidgetByName(bar, name)->get_sensitive(); };
    EXPECT_TRUE(enabled("selection_cancel")) << count;
    EXPECT_TRUE(enabled("selection_select_all")) << count;
    EXPECT_EQ(enabled("selection_set_status"), count > 0) << count;
    EXPECT_EQ(enabled("selection_delete"), count > 0) << count;
    EXPECT_EQ(test::labelTextOf(bar, "selection_count"), std::to_string(count) + " selected");
  }
}

TEST_F(TaskFilterBarTest, TheSortListReportsTheTappedOrderAndClearingTheSortChipGivesUpdated) {
  std::vector<SortOrder> reported;
  auto* bar = Gtk::make_managed<TaskFilterBar>(TaskFilterBarOptions{
      .sortOrder = SortOrder::defaultOrder, .onSortChanged = [&](SortOrder order) { reported.push_back(order); }});
  auto window = test::showInWindow(*bar, 1000, 600);
  test::runPendingEvents();
  // The bar was given the default order, whose chip reads just "Sort". The order by update time
  // has its own label, so the default counts as a choice that can be cleared.
  EXPECT_EQ(test::labelTextOf(*bar, "task_filter_sort_label"), "Sort");
  test::clickAt(*test::findWidgetByName(*bar, "task_filter_sort"), 4, 4);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findMappedWidgetByName(*window, "sort_list"); }));
  auto* list = test::findMappedWidgetByName(*window, "sort_list");
  EXPECT_EQ(test::labelTextOf(*list, "sort_option_1_label"), "Default order");
  EXPECT_NE(test::findWidgetByName(*list, "sort_option_1"), nullptr);
  auto* nameAZ = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*list, "sort_option_2"));
  ASSERT_NE(nameAZ, nullptr);
  nameAZ->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !reported.empty(); }));
  EXPECT_EQ(reported, (std::vector<SortOrder>{SortOrder::nameAZ}));
  // The bar only reports the tapped order and goes on showing what its options say. It has not
  // been updated since, so this is still the clear button of the default order.
  auto* clear = test::findWidgetByName(*bar, "task_filter_sort_clear");
  ASSERT_NE(clear, nullptr) << "the default order is an active sort";
  test::clickAt(*clear, 2, 2);
  // Clearing goes to newest update first and not back to the default order.
  EXPECT_EQ(reported.back(), SortOrder::updatedAtNewest);
}

// The limit depends on the number of chips: two need 584 px, and a third raises that to 782. The
// pairs just below each limit, 583.9 and 781, show that a field with the least bit too little room
// already moves the chips to a second row.
TEST(TaskFilterBarRulesTest, TheBarTakesOneRowOnlyWhenTheFieldKeepsItsRoomBesideTheChips) {
  const struct {
    double innerWidth;
    int chips;
    bool oneRow;
  } cases[] = {{584, 2, true}, {583.9, 2, false}, {782, 3, true}, {781, 3, false}, {1256, 3, true}, {762, 3, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TaskFilterBar::fitsOneRow(c.innerWidth, c.chips), c.oneRow) << c.innerWidth << " with " << c.chips;
  }
}

TEST(TaskFilterBarRulesTest, ChipsNameWhatIsChosen) {
  using S = tessarel::ProcessingStatus;
  EXPECT_EQ(TaskFilterBar::statusChipLabel({}), "Status");
  EXPECT_EQ(TaskFilterBar::statusChipLabel({S::inProgress}), "In Progress");
  // A status without a name of its own still gives the chip some text.
  EXPECT_EQ(TaskFilterBar::statusChipLabel({S::expired}), "Unknown");
  EXPECT_EQ(TaskFilterBar::statusChipLabel({S::inProgress, S::backlog}), "2 statuses");
  const std::vector<std::shared_ptr<tessarel::User>> options{
      std::make_shared<tessarel::User>("u1", "ana@example.com", " Ana ", "Pere"),
      std::make_shared<tessarel::User>("u2", "bo@example.com")};
  const struct {
    std::set<std::string> ids;
    bool unassigned;
    const char* label;
  } cases[] = {{{}, false, "Assignee"},       {{}, true, "Unassigned"},      {{"u2"}, false, "bo@example.com"},
               {{"gone"}, false, "Ana Pere"}, {{"u1"}, true, "2 assignees"}, {{"u1", "u2"}, false, "2 assignees"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TaskFilterBar::assigneeChipLabel(options, c.ids, c.unassigned), c.label) << c.label;
  }
  const std::vector<std::string> sorts{"Updated", "Sort", "A\u2192Z", "Z\u2192A", "Starred"};
  // The labels are matched by position, so they must stay in the order of sortOrders() and there
  // must be one for each entry.
  for (std::size_t i = 0; i < sortOrders().size(); ++i) {
    EXPECT_EQ(TaskFilterBar::sortChipLabel(sortOrders()[i]), sorts[i]);
  }
}

TEST_F(TaskFilterBarTest, TypingReportsTheWholeTextEachTimeAndTheClearButtonReportsEmptyOnce) {
  std::vector<std::string> reported;
  auto* bar = Gtk::make_managed<TaskFilterBar>(
      TaskFilterBarOptions{.onQueryChanged = [&](const std::string& text) { reported.push_back(text); }});
  auto window = test::showInWindow(*bar, 1000, 200);
  auto* search = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*bar, "task_filter_search"));
  ASSERT_NE(search, nullptr);
  search->grab_focus();
  test::typeText(*window, "roof");
  // Each key reports the whole text so far, so a listener can filter by the latest report and
  // needs no memory of the earlier ones.
  EXPECT_EQ(reported, (std::vector<std::string>{"r", "ro", "roo", "roof"}));
  // An update passes a complete set of options, so the callback has to be given again along with
  // the query, or the clear button would have nothing to report to.
  bar->update(TaskFilterBarOptions{.query = "roof",
                                   .onQueryChanged = [&](const std::string& text) { reported.push_back(text); }});
  test::runPendingEvents();
  reported.clear();
  auto* clear = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*bar, "task_filter_search_clear"));
  ASSERT_NE(clear, nullptr);
  EXPECT_TRUE(clear->get_visible());
  clear->clicked();
  // Emptying the entry is itself a change of text. There must still be one report, not one for the
  // button and another for the entry.
  EXPECT_EQ(reported, (std::vector<std::string>{""}));
  EXPECT_EQ(search->get_text(), "");
}

TEST_F(TaskFilterBarTest, TheStatusListChangesNothingUntilApplyAndAppliesAnEmptySet) {
  using S = tessarel::ProcessingStatus;
  std::vector<std::vector<S>> reported;
  auto* bar = Gtk::make_managed<TaskFilterBar>(
      TaskFilterBarOptions{.statusOptions = {S::inProgress, S::backlog},
                           .selectedStatuses = {S::inProgress},
                           .onStatusesChanged = [&](std::vector<S> chosen) { reported.push_back(std::move(chosen)); }});
  auto window = test::showInWindow(*bar, 1000, 600);
  test::runPendingEvents();
  // Waits for the list to be mapped, since the tap only starts its opening and the buttons in it
  // cannot be found before then.
  auto open = [&] {
    test::clickAt(*test::findWidgetByName(*bar, "task_filter_status"), 4, 4);
    ASSERT_TRUE(test::runLoopUntil([&] { return test::findMappedWidgetByName(*window, "status_filter_list"); }));
  };
  auto press = [&](const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(test::findMappedWidgetByName(*window, name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    test::runPendingEvents();
  };
  open();
  auto* ticked =
      dynamic_cast<Gtk::CheckButton*>(test::findMappedWidgetByName(*window, "status_filter_option_IN_PROGRESS"));
  ASSERT_NE(ticked, nullptr);
  EXPECT_TRUE(ticked->get_active());
  press("status_filter_clear");
  // Clear changes the ticks inside the list and reports nothing yet. Only Apply passes the choice
  // on, which is why Cancel can drop it.
  EXPECT_FALSE(ticked->get_active());
  press("status_filter_cancel");
  EXPECT_TRUE(reported.empty()) << "Clear then Cancel keeps the selection";
  // The first list must be gone before the second is opened, or the search by name could find the
  // old one and press its buttons.
  ASSERT_TRUE(test::runLoopUntil([&] { return !test::findMappedWidgetByName(*window, "status_filter_list"); }));
  open();
  press("status_filter_clear");
  press("status_filter_apply");
  // No status at all is a valid choice, so Apply has to report the empty set once and not treat it
  // as nothing to say.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].empty());
}

TEST_F(TaskFilterBarTest, TheAssigneeListPutsUnassignedFirstAndNamesAUserWithoutNamesUnnamed) {
  auto* bar = Gtk::make_managed<TaskFilterBar>(
      TaskFilterBarOptions{.assigneeOptions = {std::make_shared<tessarel::User>("u1", "ana@example.com"),
                                               std::make_shared<tessarel::User>("u2")}});
  auto window = test::showInWindow(*bar, 1000, 600);
  test::runPendingEvents();
  test::clickAt(*test::findWidgetByName(*bar, "task_filter_assignee"), 4, 4);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findMappedWidgetByName(*window, "assignee_filter_list"); }));
  auto* list = test::findMappedWidgetByName(*window, "assignee_filter_list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(test::labelTextOf(*list, "picker_header"), "Filter by assignee");
  EXPECT_EQ(test::labelTextOf(*list, "assignee_filter_unassigned_label"), "Unassigned");
  EXPECT_EQ(test::labelTextOf(*list, "assignee_filter_option_u1_label"), "ana@example.com");
  EXPECT_EQ(test::labelTextOf(*list, "assignee_filter_option_u2_label"), "Unnamed");
}

TEST_F(ListTabTest, AnEmptyListSaysSoWithoutAFilterBar) {
  // Registered over the fixture's own answer and before the tab opens, so the very first load
  // finds an empty project.
  backend_.on("GET", "/go-api/pm/projects/p1/issues",
              [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "[]"}; });
  open(1280);
  ASSERT_TRUE(settle("issues_empty"));
  EXPECT_EQ(find("task_filter_bar"), nullptr);
}

}  // namespace
}  // namespace cadix::list_tab_test
