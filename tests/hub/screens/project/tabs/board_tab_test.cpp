// The Board tab in a real window over the fake backend: the host's states, the columns and their counts, drops
// through the columns' drag entry points and through a real pointer drag (XTest), the card's pickers, the add
// buttons and the screenshots.

#include "hub/screens/project/tabs/board_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/features/project_hub/list/filtered_issues_view.h"
#include "hub/models/panel_request.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/screens/project/tabs/board_body.h"
#include "hub/screens/project/tabs/board_card_view.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_type_style.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"
#include "tests/support/screen_window.h"

namespace cadix::board_tab_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// Project "p1": a card in every open column, "EXPIRED" and no status in Backlog, "APPROVED" in Done, an epic that
// stays off the board and a finished task the default filter hides.
const char* const kIssues = R"([
  {"id": "b", "name": "Order skip", "lineItemType": "TASK", "status": "BACKLOG"},
  {"id": "x", "name": "Old quote", "lineItemType": "TASK", "status": "EXPIRED"},
  {"id": "n", "name": "", "lineItemType": "BUG", "status": "NOT_STARTED", "timeEnd": "2026-03-05T00:00:00.000Z"},
  {"id": "t", "name": "Strip wallpaper", "lineItemType": "TASK", "status": "TODAY_ACTIVE",
   "assignedUser": [{"id": "u1", "firstName": "Ada", "lastName": "Lovelace"}]},
  {"id": "q", "name": "Paint ceiling", "lineItemType": "TASK", "status": "QUEUED"},
  {"id": "r", "name": "Check wiring", "lineItemType": "TASK", "status": "UNDER_REVIEW"},
  {"id": "a", "name": "Sign off kitchen", "lineItemType": "TASK", "status": "APPROVED"},
  {"id": "e", "name": "Kitchen refit", "lineItemType": "EPIC", "status": "BACKLOG"},
  {"id": "d", "name": "Skip delivered", "lineItemType": "TASK", "status": "SUCCEEDED"}
])";

// Serves the issues of "p1" from one JSON list that the PUT handler changes, so a read after a
// write sees the new status. Tests steer the replies through `status`, `hold` and `refusing`, and
// find widgets by name in the window that open() shows.
class BoardTabTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  BoardTabTest() {
    test::useTelemetryInThisTest();
    listed = Json::parse(kIssues);
    // The members are read when a request arrives, so a test can change them after the fixture is
    // built. A failure is answered at once, without the hold.
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      if (status != 200) return FakeResponse{.status = status, .body = R"({"message": "board store down"})"};
      return FakeResponse{.status = 200, .body = listed.dump(), .hold = hold};
    });
    backend_.onPrefix("PUT", "/go-api/pm/projects/p1/issues/", [this](const FakeRequest& request) {
      // The id is whatever follows the last slash of the path.
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      // Recorded before the refusal is decided, so `writes` lists refused attempts as well.
      writes.push_back("PUT " + id + " " + request.body);
      if (refusing) return FakeResponse{.status = 500, .body = R"({"message": "status locked"})"};
      for (Json& stored : listed) {
        if (stored["id"] == id) {
          // Merges the fields under "set" into the stored issue and leaves its other fields as
          // they were.
          stored.update(Json::parse(request.body)["set"]);
          return FakeResponse{.status = 200, .body = stored.dump()};
        }
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
  }

  // The theme is applied to the whole screen, so a test that went dark would otherwise leave the
  // tests after it dark too.
  ~BoardTabTest() override { theme(tessarel::Brightness::light); }

  static void theme(tessarel::Brightness brightness) {
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, brightness));
    test::pumpEvents();
  }

  // With no list given the tab loads the issues of "p1" itself; a given list is shown as it is.
  // The tab is managed, so the window's widget tree owns it from here on.
  void open(int width, SharedIssueList scoped = nullptr) {
    tab_ = Gtk::make_managed<BoardTab>(container_, "p1", std::move(scoped));
    window_ = test::showInWindow(*tab_, width, 760);
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }

  // Waits for a widget with this name to turn up. Events are pumped before each look, because the
  // board is built in reply to loop events.
  [[nodiscard]] bool settle(const std::string& name) {
    return test::runLoopUntil([&] {
      test::pumpEvents();
      return find(name) != nullptr;
    });
  }

  // Runs four rounds, since handling one layout can queue the next. A frame that isn't painted
  // within 500 ms is no error: the result is dropped, and the wait stays near two seconds at
  // worst.
  void settleLayout() {
    for (int i = 0; i < 4; ++i) {
      test::runPendingEvents();
      (void)test::waitForPaintedFrame(*window_, std::chrono::milliseconds(500));
    }
  }

  // Gives null both when no widget has the name and when the one found is of another type.
  BoardColumnView* column(const std::string& title) {
    return dynamic_cast<BoardColumnView*>(find("board_column_" + title));
  }

  // The ids of each column's cards, "title: a b".
  std::vector<std::string> columnsShown() {
    std::vector<std::string> shown;
    // Goes through the board's own columns in their order, so tests can pick a line by index: 0 is
    // Backlog, 2 is In Progress and 3 is Review.
    for (BoardColumnView* view : tab_->board()->columns()) {
      std::string line = view->column().title + ":";
      for (const auto& issue : view->items()) line += " " + issue->id.value_or("");
      shown.push_back(line);
    }
    return shown;
  }

  BoardCardView* card(const std::string& id) { return dynamic_cast<BoardCardView*>(find("board_card_" + id)); }

  // Runs the loop through the 120 ms highlight.
  void passHighlight() {
    // Moves the test's clock 200 ms on, past the end of the highlight, so the colours read
    // afterwards are final and not in between.
    clock_.advance(std::chrono::milliseconds(200));
    settleLayout();
  }

  Json listed;
  unsigned status = 200;
  bool refusing = false;
  // Empty means replies go out at once. When set, a reply waits until release() is called on it.
  std::optional<test::FakeHold> hold;
  std::vector<std::string> writes;
  std::unique_ptr<Gtk::Window> window_;
  // A plain pointer into the window's widget tree. It is not valid after window_ is reset, until
  // open() sets it again.
  BoardTab* tab_ = nullptr;
};

TEST_F(BoardTabTest, TheHostShowsProgressThenTheBoardOrTheFailureWithTheError) {
  // Set before the tab opens, so that the first load is caught and the loading state stays up long
  // enough to be seen.
  hold.emplace();
  open(1280);
  ASSERT_TRUE(settle("BoardTab_loading"));
  hold->release();
  ASSERT_TRUE(settle("board_body"));
  window_.reset();

  status = 503;
  // Makes the second tab ask the backend again; the list loaded in the first half would otherwise
  // hide the 503.
  container_.invalidate(issueProvider("p1"));
  open(1280);
  ASSERT_TRUE(settle("BoardTab_error"));
  const auto& state = container_.read(issueProvider("p1"));
  ASSERT_TRUE(state.hasError());
  // The expected text is built from the error the provider holds, so the test ties the label to
  // that error without fixing its wording.
  EXPECT_EQ(test::labelTextOf(*window_, "BoardTab_error"), "Failed to load board: " + state.error()->message());
  EXPECT_EQ(find("board_body"), nullptr);
}

TEST_F(BoardTabTest, TheColumnsHoldTheirStatusesWithCountsAndTheCaptionCountsTheBoard) {
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  // Nine issues are served; without the epic "e" and the finished "d", seven are left, which is
  // also the number in the caption. "x" and "n" share Backlog with "b", in the order of the list.
  EXPECT_EQ(columnsShown(), (std::vector<std::string>{"Backlog: b x n", "Today: t", "In Progress: q", "Review: r",
                                                      "Done: a", "Closed:"}))
      << "the epic is left out and the default filter hides SUCCEEDED";
  EXPECT_EQ(test::labelTextOf(*window_, "board_caption"), "7 items");
  EXPECT_EQ(test::labelTextOf(*column("Backlog"), "board_column_count"), "3");
  EXPECT_EQ(test::labelTextOf(*column("Closed"), "board_column_count"), "0");
  auto* empty = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*column("Closed"), "board_column_empty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->get_mapped());
  EXPECT_EQ(empty->get_text(), "No tasks");
  // get_text() gives the text without markup, so the italics have to be looked for in get_label().
  EXPECT_NE(empty->get_label().find("<i>"), std::string::npos) << "in italics";
  for (BoardColumnView* view : tab_->board()->columns()) {
    EXPECT_EQ(view->get_allocated_width(), BoardBody::kColumnWidth) << view->column().title;
  }
  auto* add = dynamic_cast<Gtk::Button*>(find("board_add_Review"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->get_tooltip_text(), "Add a task to Review");

  // The card faces.
  ASSERT_NE(card("n"), nullptr);
  EXPECT_EQ(test::labelTextOf(*card("n"), "board_card_name"), "Unnamed task");
  EXPECT_EQ(test::labelTextOf(*card("n"), "board_card_due"), "Mar 5");
  EXPECT_EQ(test::labelTextOf(*card("t"), "board_status_pill_label"), "Today");
  EXPECT_EQ(test::labelTextOf(*card("x"), "board_status_pill_label"), "Not started") << "EXPIRED has no label";
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(tessarel::ThemeStyleProvider::currentTheme());
  EXPECT_EQ(dynamic_cast<BoardStatusPill*>(test::findWidgetByName(*card("t"), "board_status_pill"))->decoration().color,
            withAlpha(palette.orange, 30))
      << "the pill is tinted in the Today column's colour";
  EXPECT_EQ(test::findWidgetByName(*card("b"), "board_card_due"), nullptr);
  EXPECT_EQ(card("n")->edgeColor(), IssueTypeStyle::colorFor("BUG")) << "the 3 px border in the type colour";
  EXPECT_TRUE(test::saveScreenshot(*window_, "board_tab_1280"));
}

TEST_F(BoardTabTest, AScopedBoardShowsTheGivenSubtreeAndLoadsNothing) {
  auto scoped = std::make_shared<IssueList>();
  // Built in code with an id the backend doesn't know, so the card can come from nowhere but the
  // given list.
  auto task = std::make_shared<tessarel::LineItem>("s1");
  task->name = "Sub task";
  task->lineItemType = "TASK";
  task->status = tessarel::ProcessingStatus::inProgress;
  scoped->push_back(task);
  open(1280, scoped);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  EXPECT_EQ(columnsShown()[2], "In Progress: s1");
  EXPECT_EQ(test::labelTextOf(*window_, "board_caption"), "1 items");
  // A single request would mean that the tab loaded the project's issues although it was handed a
  // subtree.
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(BoardTabTest, ADragOverAColumnLightsItOnlyWhenTheDropWouldChangeTheStatus) {
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  // "x" already lies in Backlog, yet it lights that column: its EXPIRED is not one of Backlog's
  // own statuses, so a drop would write BACKLOG. "n" is NOT_STARTED, which is one of them, so
  // nothing would change.
  const struct {
    const char* id;
    const char* column;
    bool lit;
  } cases[] = {{"q", "In Progress", false}, {"n", "Backlog", false}, {"a", "Done", false},
               {"x", "Backlog", true},      {"q", "Review", true},   {"b", "Closed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " over " + c.column);
    BoardColumnView* view = column(c.column);
    // The return value says whether the column would take the card, and hovering() must agree with
    // it.
    EXPECT_EQ(view->dragMotion(c.id), c.lit);
    EXPECT_EQ(view->hovering(), c.lit);
    passHighlight();
    const tessarel::Color colour = view->column().color;
    if (c.lit) {
      EXPECT_EQ(view->decoration().color, withAlpha(colour, 25));
      ASSERT_TRUE(view->decoration().border);
      EXPECT_EQ(view->decoration().border->color, colour);
      EXPECT_EQ(view->decoration().border->width, 2);
    } else {
      EXPECT_EQ(view->decoration().color, tessarel::ThemeStyleProvider::currentTheme().colorScheme.surfaceContainerLow);
    }
    // Ends the hover, so that the next case starts from an unlit column.
    view->dragLeave();
    passHighlight();
    EXPECT_FALSE(view->hovering());
  }
  EXPECT_TRUE(writes.empty());
}

TEST_F(BoardTabTest, DropsWriteTheColumnsFirstStatusAndTheCardMovesWithTheAnswer) {
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  // Kept to compare pointers at the end, like the card below it: a board built anew would have
  // other addresses, though it looked the same.
  BoardBody* board = tab_->board();
  BoardCardView* today = card("t");
  EXPECT_FALSE(column("In Progress")->dragDrop("q")) << "its own column";
  EXPECT_FALSE(column("Backlog")->dragDrop("n")) << "NOT_STARTED is a Backlog status";
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(column("Review")->dragDrop("q"));
  // "q" comes before "r" because the cards follow the order of the list, not the order in which
  // they were dropped.
  ASSERT_TRUE(test::runLoopUntil([&] { return columnsShown()[3] == "Review: q r"; }));
  EXPECT_TRUE(column("Backlog")->dragDrop("x"));
  // Each write is awaited before the next drop, so the order of the writes compared below is
  // certain.
  ASSERT_TRUE(test::runLoopUntil([&] { return writes.size() == 2; }));
  EXPECT_TRUE(column("Closed")->dragDrop("b"));
  ASSERT_TRUE(test::runLoopUntil([&] { return writes.size() == 3; }));
  // A column covers several statuses but writes one, its first: Review writes UNDER_REVIEW,
  // Backlog BACKLOG and Closed CANCELLED.
  EXPECT_EQ(writes, (std::vector<std::string>{R"(PUT q {"set":{"status":"UNDER_REVIEW"}})",
                                              R"(PUT x {"set":{"status":"BACKLOG"}})",
                                              R"(PUT b {"set":{"status":"CANCELLED"}})"}));
  settleLayout();
  // "b" is now CANCELLED and gone from view, while "x" stays where it was with its new status.
  EXPECT_EQ(columnsShown()[0], "Backlog: x n") << "a cancelled task is hidden by the default filter";
  EXPECT_EQ(tab_->board(), board) << "the new lists rebind the board, which is not built again";
  EXPECT_EQ(card("t"), today) << "an unchanged card keeps its widget";
}

TEST_F(BoardTabTest, ARefusedDropPutsTheStatusBackLogsAndSaysWhy) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  refusing = true;
  EXPECT_TRUE(column("Review")->dragDrop("q"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !writes.empty(); }));
  // The log names the card and the status, the toast doesn't. The test therefore cuts the error
  // off the log line and looks for the same error behind the toast's shorter text.
  const std::string prefix = "Failed to move task q to UNDER_REVIEW: ";
  ASSERT_TRUE(test::runLoopUntil([&] {
    const auto logged = test::bufferedLogMessages();
    return std::ranges::any_of(logged, [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  }));
  std::string error;
  for (const std::string& line : test::bufferedLogMessages()) {
    if (line.rfind(prefix, 0) == 0) error = line.substr(prefix.size());
  }
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(toasts.saw("Failed to move task: " + error, std::chrono::seconds(10)));
  settleLayout();
  EXPECT_EQ(columnsShown()[2], "In Progress: q") << "the card stays in its old column";
  // Checks the issue itself as well as its place: it must be back at exactly QUEUED, not at some
  // other status that belongs to the column.
  EXPECT_EQ(column("In Progress")->items().front()->status, tessarel::ProcessingStatus::queued);
}

TEST_F(BoardTabTest, TheAddButtonOpensTheCaptureSheetWithTheColumnsFirstStatus) {
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  for (const auto& [title, wire] :
       std::vector<std::pair<std::string, std::string>>{{"Review", "UNDER_REVIEW"}, {"Closed", "CANCELLED"}}) {
    dynamic_cast<Gtk::Button*>(find("board_add_" + title))->clicked();
    const PanelStack& stack = container_.read(panelControllerProvider);
    ASSERT_TRUE(stack.sheet) << title;
    // The wire status is the last part of the token, as in "capture:p1:::UNDER_REVIEW". The second
    // round also shows that a new press replaces the sheet that is already open.
    EXPECT_EQ(stack.sheet->urlToken(), "capture:p1:::" + wire) << title;
  }
}

TEST_F(BoardTabTest, TheCardsStatusPickerWritesAndARefusalPutsTheOldStatusBack) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  refusing = true;
  // A real pointer click, which needs the final layout; that is why settleLayout() runs before it.
  ASSERT_TRUE(test::clickOnScreen(*test::findWidgetByName(*card("r"), "board_card_status")));
  ASSERT_TRUE(settle("status_picker_option_SUCCEEDED"));
  auto* option = dynamic_cast<Gtk::Button*>(find("status_picker_option_SUCCEEDED"));
  ASSERT_NE(option, nullptr);
  option->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !writes.empty(); }));
  // Looks at the first write alone, since a refused PUT can be sent again with the same body.
  EXPECT_EQ(writes.front(), R"(PUT r {"set":{"status":"SUCCEEDED"}})");
  std::string error;
  ASSERT_TRUE(test::runLoopUntil([&] {
    for (const std::string& line : test::bufferedLogMessages()) {
      // Keeps the whole line, prefix included, because here the toast shows the same text as the
      // log.
      if (line.rfind("Failed to update task: ", 0) == 0) error = line;
    }
    return !error.empty();
  })) << "logged";
  ASSERT_TRUE(test::runLoopUntil([&] {
    test::pumpEvents();
    // The card is looked up afresh in each pass and may be missing for a while, since the default
    // filter hides a task that is SUCCEEDED.
    return card("r") && test::labelTextOf(*card("r"), "board_status_pill_label") == "In review";
  })) << "the old status is back";
  EXPECT_TRUE(toasts.saw(error, std::chrono::seconds(10)));

  // The avatars open the user picker (its choices write through the same controller).
  settleLayout();
  ASSERT_TRUE(test::clickOnScreen(*test::findWidgetByName(*card("t"), "board_card_assignees")));
  ASSERT_TRUE(settle("user_picker"));
  EXPECT_EQ(test::labelTextOf(*window_, "picker_header"), "Assign to");
}

TEST_F(BoardTabTest, ATapOnACardPushesTheIssuesPageUnderTheModulesBasePath) {
  tessarel::platform::RouterConfig config;
  const auto cadixConfig = std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = true});
  // No routes are configured, so this fallback builds the page for every location: the board under
  // "/cadix/board" and an empty scope elsewhere, which is enough to read the location after the
  // tap.
  config.notFound = [this, cadixConfig](const tessarel::platform::RouteState& state) -> Gtk::Widget* {
    auto* scope = Gtk::make_managed<CadixConfigScope>(cadixConfig);
    if (state.location.rfind("/cadix/board", 0) == 0) {
      tab_ = Gtk::make_managed<BoardTab>(container_, "p1");
      scope->pack_start(*tab_, true, true);
    }
    return scope;
  };
  auto router = tessarel::platform::Router::create(std::move(config));
  router->start("/cadix/board");
  auto* view = Gtk::make_managed<tessarel::platform::RouterView>(router);
  window_ = test::showInWindow(*view, 1280, 760);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  ASSERT_TRUE(test::clickOnScreen(*test::findWidgetByName(*card("q"), "board_card_name")));
  ASSERT_TRUE(test::runLoopUntil([&router] { return router->location() != "/cadix/board"; }));
  // The base path comes from the config scope around the tab, the ids from the board and the card.
  EXPECT_EQ(router->location(), "/cadix/projects/p1/issues/q");
}

TEST_F(BoardTabTest, ARealSidewaysDragCarriesACardToAnotherColumnAndAnUprightOneDragsNothing) {
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  // The pointer acts on whatever lies on top of the screen, so the window has to be in front.
  window_->get_window()->raise();
  BoardCardView* from = card("q");
  ASSERT_NE(from, nullptr);
  bool began = false;
  bool ended = false;
  from->signal_drag_begin().connect([&](const Glib::RefPtr<Gdk::DragContext>&) { began = true; });
  from->signal_drag_end().connect([&](const Glib::RefPtr<Gdk::DragContext>&) { ended = true; });

  // Straight down first: no drag, no tap.
  const int x = from->get_allocated_width() / 2;
  ASSERT_TRUE(test::holdOnScreen(*from, x, 12));
  // Six steps of 6 px lead from 12 down to 48, the point where the button is released.
  for (int step = 1; step <= 6; ++step) ASSERT_TRUE(test::moveOnScreen(*from, x, 12 + 6 * step));
  ASSERT_TRUE(test::releaseOnScreen(*from, x, 48));
  settleLayout();
  EXPECT_FALSE(began);
  EXPECT_TRUE(writes.empty());

  // Sideways onto Review, in small steps as a hand would.
  ASSERT_TRUE(test::holdOnScreen(*from, x, 12));
  // Four steps of 6 px sideways end at x + 24, which is where the path across the window starts
  // below.
  for (int step = 1; step <= 4; ++step) ASSERT_TRUE(test::moveOnScreen(*from, x + 6 * step, 12));
  ASSERT_TRUE(test::runLoopUntil([&] { return began; })) << "a sideways move starts a drag";
  EXPECT_NEAR(from->get_opacity(), BoardCardView::kLeftBehindOpacity, 0.01);
  BoardColumnView* review = column("Review");
  int toX = 0;
  int toY = 0;
  // From here on the pointer is placed in window coordinates, because the way leads out of the
  // card and over other columns.
  review->translate_coordinates(*window_, review->get_allocated_width() / 2, 200, toX, toY);
  int fromX = 0;
  int fromY = 0;
  from->translate_coordinates(*window_, x + 24, 12, fromX, fromY);
  for (int step = 1; step <= 20; ++step) {
    // Multiplying before dividing keeps the whole-number steps even and makes step 20 land exactly
    // on the target.
    ASSERT_TRUE(test::moveOnScreen(*window_, fromX + (toX - fromX) * step / 20, fromY + (toY - fromY) * step / 20));
  }
  // A pointer at rest sends no motion, so it moves between toX and toX + 1 until the column
  // notices the drag, at most 50 times with up to 20 ms each.
  for (int tremble = 0; tremble < 50 && !review->hovering(); ++tremble) {
    ASSERT_TRUE(test::moveOnScreen(*window_, toX + tremble % 2, toY));
    (void)test::runLoopUntil([&] { return review->hovering(); }, std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(review->hovering()) << "the column under the pointer takes the card";
  passHighlight();
  EXPECT_TRUE(test::saveScreenshot(*window_, "board_tab_mid_drag"));
  ASSERT_TRUE(test::releaseOnScreen(*window_, toX, toY));
  // The end of the drag and the write arrive separately, so both are awaited.
  ASSERT_TRUE(test::runLoopUntil([&] { return ended && !writes.empty(); }));
  EXPECT_EQ(writes, (std::vector<std::string>{R"(PUT q {"set":{"status":"UNDER_REVIEW"}})"}));
  ASSERT_TRUE(test::runLoopUntil([&] { return columnsShown()[3] == "Review: q r"; }));
  EXPECT_FALSE(review->hovering());
}

TEST_F(BoardTabTest, ScreenshotsAt800PxAndInTheDarkThemeFollowTheThemeWhileShown) {
  open(800);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "board_tab_800"));
  // Read before the theme changes, to have something to compare the dark fill with.
  const tessarel::Color lightFill = column("Backlog")->decoration().color;
  theme(tessarel::Brightness::dark);
  settleLayout();
  EXPECT_NE(column("Backlog")->decoration().color, lightFill);
  // The column's own colour must follow the theme too, and not just the fill that is drawn from
  // it.
  EXPECT_EQ(column("Today")->column().color, tessarel::AppSemanticColors::dark().orange);
  EXPECT_TRUE(test::saveScreenshot(*window_, "board_tab_dark"));
}

TEST_F(BoardTabTest, TheDragImageIsTheCard264PxWideAt90Percent) {
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  const Cairo::RefPtr<Cairo::ImageSurface> image = card("q")->dragImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_width(), BoardCardView::kDragImageWidth);
  // Cairo asks for a flush before the pixels are read directly, since drawing may still be
  // pending.
  image->flush();
  // The card's face is opaque; drawn at 90 % no pixel of it is more than that.
  int most = 0;
  const unsigned char* data = image->get_data();
  for (int y = 0; y < image->get_height(); ++y) {
    // The fourth byte of a pixel is its alpha when ARGB32 is stored on a little-endian machine.
    // Rows are get_stride() bytes apart, which can be more than four times the width.
    for (int x = 0; x < image->get_width(); ++x) most = std::max<int>(most, data[y * image->get_stride() + x * 4 + 3]);
  }
  // 0.9 of 255 is 229.5, so a highest alpha from 228 to 231 passes.
  EXPECT_NEAR(most, 0.9 * 255, 2);
}

TEST_F(BoardTabTest, ADropWhoseBoardGoesBeforeTheAnswerStillWritesAndShowsNothing) {
  test::ToastWatch toasts;
  open(1280);
  ASSERT_TRUE(settle("board_body"));
  settleLayout();
  refusing = true;
  test::FakeHold answer;
  // Takes over from the fixture's handler for this prefix. It records the bare body, without "PUT"
  // and the id, and keeps the reply back until `answer` is released.
  backend_.onPrefix("PUT", "/go-api/pm/projects/p1/issues/", [&](const FakeRequest& request) {
    writes.push_back(request.body);
    return FakeResponse{.status = 500, .body = R"({"message": "status locked"})", .hold = answer};
  });
  EXPECT_TRUE(column("Review")->dragDrop("q"));
  // The request must have reached the backend before the board is destroyed, or the test would not
  // cover an answer that is still due.
  ASSERT_TRUE(test::runLoopUntil([&] { return answer.held() == 1; }));
  window_.reset();
  // The tab went with its window, so the pointer is cleared rather than left dangling.
  tab_ = nullptr;
  answer.release();
  // Waiting for the log line first proves that the failure was handled; an absent toast would
  // otherwise mean nothing.
  ASSERT_TRUE(test::runLoopUntil([&] {
    const auto logged = test::bufferedLogMessages();
    return std::ranges::any_of(
        logged, [](const std::string& line) { return line.rfind("Failed to move task q to UNDER_REVIEW: ", 0) == 0; });
  }));
  EXPECT_FALSE(toasts.saw("Failed to move task: status locked", std::chrono::milliseconds(200)));
  ASSERT_FALSE(writes.empty());
  // The number of sends is left open, but each one has to carry the status of the original drop.
  for (const std::string& body : writes) EXPECT_EQ(body, R"({"set":{"status":"UNDER_REVIEW"}})") << "retried as sent";
}

}  // namespace
}  // namespace cadix::board_tab_test
