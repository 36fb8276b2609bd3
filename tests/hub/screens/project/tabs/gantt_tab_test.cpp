// The Gantt tab in a real window over the fake backend: the host's states, the layout it shows, and bar moves, links
// and the arrow's remove button by real pointer events (XTest), found by their keys through the chart's hit model,
// with screenshots at 1280 and 700 px, mid-drag, mid-link and in the dark theme.

#include "hub/screens/project/tabs/gantt_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/screens/project/tabs/gantt_range_slider.h"
#include "hub/screens/project/tabs/gantt_timeline_view.h"
#include "hub/utils/gantt_chrome.h"
#include "platform/async/clock.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"
#include "tests/support/screen_window.h"

namespace cadix::gantt_tab_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// Runs the tab against a fake backend and drives it with the real pointer. Bars, link handles and
// assignee dots are painted on the chart or gutter and are not widgets, so the tests ask the
// timeline for the rectangle of a key and aim there.
class GanttTabTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  GanttTabTest() {
    test::useTelemetryInThisTest();
    // today has to be set before the list is built, since day() counts from it.
    today = tessarel::localDate(tessarel::DateTime::fromMicrosecondsSinceEpoch(
        tessarel::platform::Clock::current().wallMillis() * 1000, false));
    // An epic over A and B (B waits for A), a milestone, an overdue task and an undated one.
    listed = Json::array({
        {{"id", "E"},
         {"name", "Kitchen refit"},
         {"lineItemType", "EPIC"},
         {"status", "IN_PROGRESS"},
         {"timeStart", day(0, 9)},
         {"timeEnd", day(6, 17)}},
        {{"id", "A"},
         {"name", "Strip out"},
         {"lineItemType", "TASK"},
         {"status", "IN_PROGRESS"},
         {"parentLineItem", {{"id", "E"}}},
         {"timeStart", day(0, 9)},
         {"timeEnd", day(2, 17)}},
        {{"id", "B"},
         {"name", "Fit units"},
         {"lineItemType", "TASK"},
         {"status", "NOT_STARTED"},
         {"parentLineItem", {{"id", "E"}}},
         {"timeStart", day(4, 9)},
         {"timeEnd", day(6, 17)},
         {"dependencyLineItems", Json::array({{{"id", "A"}}})},
         {"assignedUser", Json::array({{{"id", "u2"}, {"email", "sam@example.com"}}})}},
        {{"id", "M"},
         {"name", "Handover"},
         {"lineItemType", "MILESTONE"},
         {"status", "NOT_STARTED"},
         {"timeEnd", day(8, 12)}},
        {{"id", "O"},
         {"name", "Order worktop"},
         {"lineItemType", "TASK"},
         {"status", "QUEUED"},
         {"timeStart", day(-5, 9)},
         {"timeEnd", day(-3, 17)},
         {"assignedUser", Json::array({{{"id", "u1"}, {"firstName", " Priya "}, {"lastName", "Nair"}}})}},
        {{"id", "U"},
         {"name", "Snag list"},
         {"lineItemType", "TASK"},
         {"status", "BACKLOG"},
         {"assignedUser", Json::array({{{"id", "u3"}}})}},
    });
    // The handler reads status and listed when the request comes in, so a test may change both up
    // to its call of open().
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      if (status != 200) return FakeResponse{.status = status, .body = R"({"message": "timeline store down"})"};
      return FakeResponse{.status = 200, .body = listed.dump()};
    });
    backend_.onPrefix("PUT", "/go-api/pm/projects/p1/issues/", [this](const FakeRequest& request) {
      // The id is what follows the last slash: a path ending in "/issues/B" gives "B".
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      // The write is recorded before the answer is chosen, so refused requests and their repeats
      // are in the list as well. An entry is the id, a space and the raw body.
      writes.push_back(id + " " + request.body);
      if (refusing) return FakeResponse{.status = 500, .body = R"({"message": "dates locked"})", .hold = putHold};
      for (Json& stored : listed) {
        // The stored record goes back as it was, without the change just sent. The tests therefore
        // judge a save by the recorded body, not by dates in a later answer.
        if (stored["id"] == id) return FakeResponse{.status = 200, .body = stored.dump(), .hold = putHold};
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
  }

  // The dark theme is set for the whole screen, so it is taken back here even when a test stops at
  // a failed assertion.
  ~GanttTabTest() override { theme(tessarel::Brightness::light); }

  std::string day(int offset, int hour) const {
    const tessarel::CivilDate date = tessarel::addDays(today, offset);
    // The hour is set as local clock time on the shifted date, so day(4, 9) means nine in the
    // morning there even if the clocks change in between. It is sent as UTC text.
    return tessarel::DateTime::local(static_cast<int>(date.year()),
                                     static_cast<int>(static_cast<unsigned>(date.month())),
                                     static_cast<int>(static_cast<unsigned>(date.day())), hour)
        .toIso8601Utc();
  }

  static void theme(tessarel::Brightness brightness) {
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, brightness));
    test::pumpEvents();
  }

  void open(int width) {
    tab_ = Gtk::make_managed<GanttTab>(container_, "p1");
    // The outer scroller never scrolls sideways, so the tab has to fit the window's width, while
    // rows beyond the 760 px of height scroll here. The subtree test leaves this scroller out to
    // give the tab a bounded height.
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(*tab_);
    window_ = test::showInWindow(*scroll, width, 760);
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }

  [[nodiscard]] bool settle(const std::string& name) {
    return test::runLoopUntil([&] {
      test::pumpEvents();
      // Existing is not enough here: the pointer helpers need a widget that is really on the
      // screen, so it must be mapped too.
      return find(name) != nullptr && find(name)->get_mapped();
    });
  }

  void settleLayout() {
    for (int i = 0; i < 4; ++i) {
      // Rectangles from the hit model are only useful once the layout has come to rest, so the
      // tests run these rounds before they read positions or aim the pointer.
      test::runPendingEvents();
      (void)test::waitForPaintedFrame(*window_, std::chrono::milliseconds(500));
    }
  }

  // Dereferences without a check, so call it after settle("gantt_chart") and not once the window
  // is gone.
  GanttTimelineView& timeline() { return *tab_->timeline(); }

  // The centre of a key's box on the chart.
  [[nodiscard]] bool centreOf(const std::string& key, int& x, int& y) {
    // There is no rectangle for a key that is not shown, such as the link handle of a row without
    // the pointer. The result is then false and x and y keep their values.
    const auto rect = timeline().hitRect(key);
    if (!rect) return false;
    x = rect->get_x() + rect->get_width() / 2;
    y = rect->get_y() + rect->get_height() / 2;
    return true;
  }

  // Drags the bar's middle by `dx` px with the real pointer, in small steps, and lifts it there.
  void dragBar(const std::string& id, int dx) {
    // A failed ASSERT in this helper leaves the helper, not the test that called it; the failure
    // is still recorded.
    Gtk::Widget& chart = timeline().chart();
    int x = 0, y = 0;
    ASSERT_TRUE(centreOf("gantt-bar-" + id, x, y));
    ASSERT_TRUE(test::holdOnScreen(chart, x, y));
    // Multiplying before dividing makes the last step land exactly on dx: 25 px go 4, 8, 12, 16,
    // 20, 25. Dividing first would stop at 24.
    for (int step = 1; step <= 6; ++step) ASSERT_TRUE(test::moveOnScreen(chart, x + dx * step / 6, y));
    ASSERT_TRUE(test::releaseOnScreen(chart, x + dx, y));
  }

  // The row menu a secondary click on the bar opens, as GTK delivers the press.
  Gtk::Menu* openMenu(const std::string& id) {
    int x = 0, y = 0;
    if (!centreOf("gantt-bar-" + id, x, y)) return nullptr;
    Gtk::Widget& chart = timeline().chart();
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    // The event owns a reference to its window and gdk_event_free gives it back, so one is added
    // here; without it the chart's window would lose a reference it still needs.
    press->button.window = GDK_WINDOW(g_object_ref(chart.get_window()->gobj()));
    press->button.x = x;
    press->button.y = y;
    press->button.button = 3;
    press->button.time = GDK_CURRENT_TIME;
    // An event made by hand has no device, and GTK asks for one when it handles a press, so the
    // seat's pointer is filled in.
    gdk_event_set_device(press, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The press goes straight to the chart, so the real pointer stays where it is and no release
    // follows.
    gtk_widget_event(GTK_WIDGET(chart.gobj()), press);
    gdk_event_free(press);
    return shownMenu();
  }

  // The row menu once it shows; null when none does.
  static Gtk::Menu* shownMenu() {
    Gtk::Menu* menu = nullptr;
    (void)test::runLoopUntil([&] {
      // A GTK menu lives in a toplevel of its own, so find(), which looks inside window_, would
      // miss it.
      for (Gtk::Window* toplevel : Gtk::Window::list_toplevels()) {
        auto* found = dynamic_cast<Gtk::Menu*>(test::findWidgetByName(*toplevel, "gantt_row_menu"));
        // A menu that was popped down may still exist, so unmapped ones are passed over. Close one
        // menu before opening the next, or the old one can be returned.
        if (found && found->get_mapped()) menu = found;
      }
      return menu != nullptr;
    });
    return menu;
  }

  static std::vector<std::string> entries(Gtk::Menu& menu) {
    std::vector<std::string> out;
    for (Gtk::Widget* child : menu.get_children()) {
      auto* item = dynamic_cast<Gtk::MenuItem*>(child);
      // A separator is a MenuItem too, so the first cast alone would list it as an item with an
      // empty label.
      if (!item || dynamic_cast<Gtk::SeparatorMenuItem*>(child)) {
        out.push_back("---");
        continue;
      }
      // The name comes first, then the label, as in "remove:A Unlink from Strip out", so a test
      // checks which action an item stands for as well as its text.
      out.push_back(item->get_name() + " " + item->get_label());
    }
    return out;
  }

  std::string snackbar() { return test::labelTextOf(*window_, "gantt_snackbar_text"); }

  tessarel::CivilDate today;
  Json listed;
  int status = 200;
  bool refusing = false;
  // Set this before the save starts: the PUT handler puts it into the answer as the request
  // arrives.
  std::optional<test::FakeHold> putHold;
  std::vector<std::string> writes;
  // Borrowed from window_, which owns the widget tree, so it must not be used after window_ is
  // reset or replaced.
  GanttTab* tab_ = nullptr;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(GanttTabTest, AFailedLoadSaysWhyInPlaceOfTheTimeline) {
  status = 500;
  open(1280);
  // The limit is a minute instead of the default, but the loop ends as soon as the label exists,
  // so a passing run does not wait for it.
  ASSERT_TRUE(test::runLoopUntil(
      [&] {
        test::pumpEvents();
        return find("GanttTab_error") != nullptr;
      },
      std::chrono::seconds(60)));
  EXPECT_NE(test::labelTextOf(*window_, "GanttTab_error").find("Failed to load timeline: "), std::string::npos)
      << test::labelTextOf(*window_, "GanttTab_error");
}

TEST_F(GanttTabTest, TheTimelineShowsTheOutlineWithTheLegendTodayAndArrowsAt1280) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  const GanttLayout& layout = timeline().layout();
  std::vector<std::string> rows;
  // A row without an id becomes an empty string, which shows up in the comparison below instead of
  // throwing.
  for (const auto& row : layout.outline.rows) rows.push_back(row->id.value_or(""));
  // The answer lists E first and O fifth. O leads here with its start five days back, E is
  // followed by its children A and B, and U, which has no dates, comes last.
  EXPECT_EQ(rows, (std::vector<std::string>{"O", "E", "A", "B", "M", "U"}));
  EXPECT_EQ(test::labelTextOf(*window_, "gantt_task_count"), "6 tasks");
  EXPECT_TRUE(find("gantt_legend")->get_visible());
  EXPECT_TRUE(find("gantt_today")->get_visible());
  // The whole range is visible at first, so there is nothing to widen and the button stays hidden.
  EXPECT_FALSE(find("gantt_full_range")->get_visible());
  // B names A as its dependency, which makes one arrow, and it runs from A.
  ASSERT_EQ(layout.edges.size(), 1u);
  EXPECT_EQ(layout.edges[0].fromId, "A");
  EXPECT_TRUE(timeline().hitRect("gantt-bar-M").has_value());
  EXPECT_FALSE(timeline().hitRect("gantt-link-handle-A").has_value()) << "the handle shows on the hovered row only";
  EXPECT_TRUE(test::saveScreenshot(*window_, "gantt_tab_1280"));
}

TEST_F(GanttTabTest, AnAssigneeDotSaysWhoWithNamesElseTheEmailElseAssigned) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  // One case for each fallback: u1 has names, with spaces to trim, u2 has just an email, and u3
  // has nothing but an id.
  const struct {
    const char* id;
    const char* tip;
  } cases[] = {{"O", "Priya Nair"}, {"B", "sam@example.com"}, {"U", "Assigned"}};
  for (const auto& c : cases) {
    const std::optional<Gdk::Rectangle> dot = timeline().hitRect(std::string("gantt-assignee-") + c.id);
    ASSERT_TRUE(dot.has_value()) << c.id;
    const double x = dot->get_x() + dot->get_width() / 2.0;
    const double y = dot->get_y() + dot->get_height() / 2.0;
    EXPECT_EQ(timeline().gutterTooltipAt(x, y), std::optional<std::string>(c.tip)) << c.id;
    // Eleven pixels left of the centre lies outside the dot, so the tip belongs to the dot and not
    // to the whole row.
    EXPECT_EQ(timeline().gutterTooltipAt(x - 11, y), std::nullopt) << c.id << ": beside the dot";
  }
  EXPECT_FALSE(timeline().hitRect("gantt-assignee-A").has_value()) << "nobody assigned";
}

TEST_F(GanttTabTest, DraggingABarByRealPointerMovesBothDatesByWholeDays) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  Gtk::Widget& chart = timeline().chart();
  int x = 0, y = 0;
  ASSERT_TRUE(centreOf("gantt-bar-B", x, y));
  const int dayWidth = static_cast<int>(timeline().layout().dayWidth);
  ASSERT_TRUE(test::holdOnScreen(chart, x, y));
  // Eight small moves add up to two days. With a day of 40 px, for example, that is 10 px a step
  // and 80 px at the end.
  for (int step = 1; step <= 8; ++step) ASSERT_TRUE(test::moveOnScreen(chart, x + dayWidth * 2 * step / 8, y));
  settleLayout();
  // The button is still down here, so this rectangle is the preview of the drag; nothing has been
  // saved yet.
  const auto moved = timeline().hitRect("gantt-bar-B");
  ASSERT_TRUE(moved.has_value());
  EXPECT_NEAR(moved->get_x() + moved->get_width() / 2, x + 2 * dayWidth, 2) << "the bar follows the pointer";
  EXPECT_TRUE(test::saveScreenshot(*window_, "gantt_tab_mid_drag"));
  ASSERT_TRUE(test::releaseOnScreen(chart, x + 2 * dayWidth, y));
  ASSERT_TRUE(test::runLoopUntil([&] { return !writes.empty(); }));
  // B ran from day 4 at 9 to day 6 at 17. Two days on it is day 6 to day 8 with the same hours,
  // and both dates travel in one request.
  EXPECT_EQ(writes[0], "B {\"set\":{\"timeStart\":\"" + day(6, 9) + "\",\"timeEnd\":\"" + day(8, 17) + "\"}}");
}

TEST_F(GanttTabTest, ALinkDraggedFromAHandleOntoAnotherRowIsSavedOnThatRow) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  Gtk::Widget& chart = timeline().chart();
  int x = 0, y = 0;
  ASSERT_TRUE(centreOf("gantt-bar-A", x, y));
  // The handle exists while the pointer is on the row, so the bar is hovered first and the
  // handle's rectangle is awaited before it is read.
  ASSERT_TRUE(test::moveOnScreen(chart, x, y));
  ASSERT_TRUE(test::runLoopUntil([&] { return timeline().hitRect("gantt-link-handle-A").has_value(); }));
  int hx = 0, hy = 0;
  ASSERT_TRUE(centreOf("gantt-link-handle-A", hx, hy));
  int mx = 0, my = 0;
  ASSERT_TRUE(centreOf("gantt-bar-M", mx, my));
  ASSERT_TRUE(test::holdOnScreen(chart, hx, hy));
  for (int step = 1; step <= 10; ++step) {
    // Both axes move in proportion, so the pointer crosses the rows between A and M on its way, as
    // a hand would.
    ASSERT_TRUE(test::moveOnScreen(chart, hx + (mx - hx) * step / 10, hy + (my - hy) * step / 10));
  }
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "gantt_tab_mid_link"));
  ASSERT_TRUE(test::releaseOnScreen(chart, mx, my));
  ASSERT_TRUE(test::runLoopUntil([&] { return !writes.empty(); }));
  // The link is written on M, where it was dropped, because the waiting task holds the dependency;
  // A itself is not changed.
  EXPECT_EQ(writes[0], R"(M {"set":{"dependencyLineItems":[{"id":"A"}]}})");
}

TEST_F(GanttTabTest, TheRemoveButtonOnTheHoveredArrowUnlinksIt) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  // The edge is copied, so later layout changes while hovering cannot alter it. at() throws if
  // there is no arrow, where an index would read past the end.
  const GanttEdge edge = timeline().layout().edges.at(0);
  Gtk::Widget& chart = timeline().chart();
  const GanttPoint middle = ganttPolylineMidpoint(ganttEdgePoints(edge));
  for (int step = 0; step <= 4; ++step) {
    // The pointer comes in from the right at 30, 23, 16, 9 and 2 px from the middle, so the arrow
    // receives motion events and ends up hovered.
    ASSERT_TRUE(test::moveOnScreen(chart, static_cast<int>(middle.x) + 30 - 7 * step, static_cast<int>(middle.y)));
  }
  // The key names the waiting task first and the one it depends on second.
  ASSERT_TRUE(test::runLoopUntil([&] { return timeline().hitRect("gantt-dep-delete-B-A").has_value(); }));
  Gtk::Widget* button = find("gantt-dep-delete-B-A");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->get_tooltip_text(), "Remove dependency");
  // The button has just appeared, so it needs its place on the screen before a click is aimed at
  // its allocation.
  settleLayout();
  ASSERT_TRUE(test::clickOnScreen(*button));
  ASSERT_TRUE(test::runLoopUntil([&] { return !writes.empty(); }));
  EXPECT_EQ(writes[0], R"(B {"set":{},"remove":{"dependencyLineItems":[{"id":"A"}]}})");
}

TEST_F(GanttTabTest, At700PxTheLegendHidesAndTheDarkThemeRepaints) {
  open(700);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  // The same legend is visible at 1280 px, so its visibility depends on the width.
  EXPECT_FALSE(find("gantt_legend")->get_visible());
  EXPECT_TRUE(test::saveScreenshot(*window_, "gantt_tab_700"));
  theme(tessarel::Brightness::dark);
  settleLayout();
  EXPECT_TRUE(test::saveScreenshot(*window_, "gantt_tab_dark"));
}

TEST_F(GanttTabTest, UnderHalfADayNothingIsSavedAndARefusedMoveSaysWhyOnTheErrorColour) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  const int dayWidth = static_cast<int>(timeline().layout().dayWidth);
  const Gdk::Rectangle before = *timeline().hitRect("gantt-bar-A");
  // Three pixels short of half a day rounds to no days at all. With a day of 40 px, for example,
  // the drag is 17 px.
  dragBar("A", dayWidth / 2 - 3);
  // These rounds also give a wrongly sent save time to reach the backend, which makes the empty
  // list below meaningful.
  settleLayout();
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(timeline().hitRect("gantt-bar-A")->get_x(), before.get_x()) << "the bar snaps back";

  // Refusal is switched on after the short drag, so the recorded write can come from the second
  // drag alone.
  refusing = true;
  dragBar("A", dayWidth);
  ASSERT_TRUE(test::runLoopUntil([&] { return snackbar() != "<none>"; }));
  EXPECT_EQ(snackbar().rfind("Failed to update dates: ", 0), 0u) << snackbar();
  ASSERT_FALSE(writes.empty()) << "the client retries a refused PUT by its own policy";
  EXPECT_EQ(writes[0].rfind("A {\"set\":{\"timeStart\"", 0), 0u) << writes[0];
  EXPECT_TRUE(test::lastLogRecordWith("User-visible error: " + snackbar()) != nullptr ||
              test::recordedOrLogged(snackbar()));
}

TEST_F(GanttTabTest, TheRowMenuOpensDetailsAndUnlinksOneOrAll) {
  // Index 3 is the milestone M. With two dependencies its menu offers both single unlinks and the
  // entry that removes them all.
  listed[3]["dependencyLineItems"] = Json::array({{{"id", "A"}}, {{"id", "B"}}});
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  Gtk::Menu* menu = openMenu("A");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), (std::vector<std::string>{"open Open details"})) << "no divider without dependencies";
  // The first menu must be down before the second is opened, since shownMenu() takes whichever one
  // is mapped.
  menu->popdown();
  menu = openMenu("M");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu),
            (std::vector<std::string>{"open Open details", "---", "remove:A Unlink from Strip out",
                                      "remove:B Unlink from Fit units", "remove_deps Remove all dependencies"}));
  auto* all = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu, "remove_deps"));
  menu->popdown();
  all->activate();
  // The snackbar follows the answer and so comes after the write; waiting for both keeps the
  // checks below from running too early.
  ASSERT_TRUE(test::runLoopUntil([&] { return !writes.empty() && snackbar() != "<none>"; }));
  // Both links go in one request, not one request for each.
  EXPECT_EQ(writes[0], R"(M {"set":{},"remove":{"dependencyLineItems":[{"id":"A"},{"id":"B"}]}})");
  EXPECT_EQ(snackbar(), "Removed 2 links");
}

TEST_F(GanttTabTest, HoldingABarOrAGutterLabelStillOpensTheRowMenuAndChangesNothing) {
  listed[3]["dependencyLineItems"] = Json::array({{{"id", "A"}}, {{"id", "B"}}});
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  int x = 0, y = 0;
  ASSERT_TRUE(centreOf("gantt-bar-B", x, y));
  // The button stays down and the pointer still, so a long press is what brings up the menu, not a
  // click.
  ASSERT_TRUE(test::holdOnScreen(timeline().chart(), x, y));
  Gtk::Menu* menu = shownMenu();
  ASSERT_NE(menu, nullptr) << "a hold without moving opens the menu";
  EXPECT_EQ(entries(*menu), (std::vector<std::string>{"open Open details", "---", "remove:A Unlink from Strip out"}));
  ASSERT_TRUE(test::releaseOnScreen(timeline().chart(), x, y));
  test::runPendingEvents();
  // The release arrives while the menu is open, and a menu could take it as a choice; it must stay
  // open instead.
  EXPECT_TRUE(menu->get_mapped()) << "lifting the held button chooses nothing";
  menu->popdown();
  settleLayout();
  int after = 0, afterY = 0;
  ASSERT_TRUE(centreOf("gantt-bar-B", after, afterY));
  EXPECT_EQ(after, x) << "the bar did not move";

  // The gutter label of the milestone (row 4 of O, E, A, B, M, U).
  Gtk::Widget& gutter = timeline().gutter();
  // Rows count from zero, so M is row 4 and its middle lies four and a half row heights down the
  // gutter.
  const int labelY = static_cast<int>(4 * kGanttRowHeight + kGanttRowHeight / 2);
  ASSERT_TRUE(test::holdOnScreen(gutter, 40, labelY));
  menu = shownMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu),
            (std::vector<std::string>{"open Open details", "---", "remove:A Unlink from Strip out",
                                      "remove:B Unlink from Fit units", "remove_deps Remove all dependencies"}));
  ASSERT_TRUE(test::releaseOnScreen(gutter, 40, labelY));
  test::runPendingEvents();
  EXPECT_TRUE(menu->get_mapped()) << "the release after a long press opens no details";
  menu->popdown();
  settleLayout();
  // Neither hold may have been taken for a drag or a menu choice, either of which could have sent
  // a PUT.
  EXPECT_TRUE(writes.empty());
}

TEST_F(GanttTabTest, AContainersSubtreeFillsItsTabAndScrollsItsRowsThereKeepingAtLeast84Px) {
  auto scoped = std::make_shared<IssueList>();
  for (int i = 0; i < 20; ++i) {
    scoped->push_back(
        std::make_shared<tessarel::LineItem>(tessarel::LineItem::fromJson({{"id", "T" + std::to_string(i)},
                                                                           {"name", "Step"},
                                                                           {"lineItemType", "TASK"},
                                                                           {"status", "NOT_STARTED"},
                                                                           {"timeStart", day(i % 5, 9)},
                                                                           {"timeEnd", day(i % 5 + 1, 17)}})));
  }
  // 520 px leaves room for some of the twenty rows; 120 px is too little for the least row height
  // plus the rest of the tab.
  for (const int height : {520, 120}) {
    SCOPED_TRACE(height);
    tab_ = Gtk::make_managed<GanttTab>(container_, "p1", scoped);
    // The tab sits directly in the window, so the window's height bounds it and the rows have to
    // scroll inside the tab.
    window_ = test::showInWindow(*tab_, 1280, height);
    ASSERT_TRUE(settle("gantt_chart"));
    settleLayout();
    Gtk::ScrolledWindow& chartScroll = timeline().scroller();
    auto* gutterScroll = test::findWidgetAs<Gtk::ScrolledWindow>(*window_, "gantt_gutter_scroll");
    ASSERT_NE(gutterScroll, nullptr);
    EXPECT_GE(chartScroll.get_allocated_height(), 84) << "the rows keep their least height";
    // At 120 px the least height is the point, and the tab may need more than its host gives, so
    // the remaining checks are for the taller window.
    if (height == 120) continue;
    EXPECT_LE(tab_->get_allocated_height(), height) << "the tab stays in its host's height";
    Glib::RefPtr<Gtk::Adjustment> rows = chartScroll.get_vadjustment();
    // The scroll range is exactly the twenty rows, with no extra space for a header or a margin.
    EXPECT_EQ(rows->get_upper(), 20 * kGanttRowHeight);
    ASSERT_LT(rows->get_page_size(), rows->get_upper()) << "the twenty rows scroll inside the tab";
    ASSERT_TRUE(test::scrollOnScreen(timeline().chart(), 40, 40, 3));
    ASSERT_TRUE(test::runLoopUntil([&] { return rows->get_value() > 0; }));
    // Labels and bars are in two scrollers, and rows would stop lining up if their positions
    // differed.
    EXPECT_EQ(gutterScroll->get_vadjustment()->get_value(), rows->get_value()) << "the gutter scrolls with the chart";
    EXPECT_TRUE(test::saveScreenshot(*window_, "gantt_tab_subtree_bounded"));
  }
}

TEST_F(GanttTabTest, TodayScrollsTheChartToCentreToday) {
  // Index 4 is O and index 3 is M. Stretching them to 400 days either side of today makes the
  // chart far wider than its view, with today near the middle.
  listed[4]["timeStart"] = day(-400, 9);
  listed[3]["timeEnd"] = day(400, 12);
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  const GanttLayout& layout = timeline().layout();
  ASSERT_TRUE(layout.todayX.has_value());
  Glib::RefPtr<Gtk::Adjustment> axis = timeline().scroller().get_hadjustment();
  // An adjustment's value can reach its upper less one page, so this is the furthest scroll
  // position.
  const double largest = axis->get_upper() - axis->get_page_size();
  ASSERT_GT(largest, 0) << "eight hundred days at 3 px scroll";
  const double target =
      ganttTodayScrollTarget(*layout.todayX, timeline().get_allocated_width() - layout.gutterWidth, largest);
  ASSERT_GT(target, 0);
  // The chart opens at its left edge, so the movement below can only come from the button.
  EXPECT_EQ(axis->get_value(), 0);
  ASSERT_TRUE(test::clickOnScreen(*find("gantt_today")));
  // The position is awaited to within half a pixel, because the scroll need not arrive in a single
  // step.
  ASSERT_TRUE(test::runLoopUntil([&] { return std::abs(axis->get_value() - target) < 0.5; }));
  // The centre of today's column, less the scroll position, should be half a page from the left;
  // one day's width is allowed for rounding.
  EXPECT_NEAR(*layout.todayX + layout.dayWidth / 2 - axis->get_value(), axis->get_page_size() / 2, layout.dayWidth)
      << "today sits in the middle of the chart's view";
}

TEST_F(GanttTabTest, TheSliderNarrowsToThreeDaysAndFullRangeWidensAgain) {
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  auto* slider = dynamic_cast<GanttRangeSlider*>(find("gantt_range_slider"));
  ASSERT_NE(slider, nullptr);
  // The last step of the slider's scale; xOf() turns steps into pixels, so 0 and total are where
  // the two thumbs start.
  const int total = ganttSliderScale(timeline().layout().full, timeline().layout().visible).total;
  const int y = slider->get_allocated_height() / 2;
  // The end thumb dragged onto the start thumb stops 3 days after it.
  const int endX = static_cast<int>(slider->xOf(total));
  ASSERT_TRUE(test::holdOnScreen(*slider, endX, y));
  for (int step = 1; step <= 10; ++step) {
    ASSERT_TRUE(test::moveOnScreen(*slider, endX - (endX - static_cast<int>(slider->xOf(0))) * step / 10, y));
  }
  ASSERT_TRUE(test::releaseOnScreen(*slider, static_cast<int>(slider->xOf(0)), y));
  settleLayout();
  // The end stops three days after the start, and counting both ends gives four days.
  EXPECT_EQ(timeline().layout().visible.dayCount(), 4);
  EXPECT_EQ(timeline().layout().visible.start, timeline().layout().full.start);
  EXPECT_NE(test::labelTextOf(*window_, "gantt_range_caption").find("·  4 days"), std::string::npos)
      << test::labelTextOf(*window_, "gantt_range_caption");
  ASSERT_TRUE(find("gantt_full_range")->get_visible());
  settleLayout();
  ASSERT_TRUE(test::clickOnScreen(*find("gantt_full_range")));
  settleLayout();
  // The button restores the full range in one click and then hides again, as there is nothing left
  // to widen.
  EXPECT_EQ(timeline().layout().visible, timeline().layout().full);
  EXPECT_FALSE(find("gantt_full_range")->get_visible());
}

TEST_F(GanttTabTest, ATabClosedDuringASaveLetsTheSaveFinishAndShowsNothing) {
  putHold.emplace();
  open(1280);
  ASSERT_TRUE(settle("gantt_chart"));
  settleLayout();
  dragBar("B", static_cast<int>(timeline().layout().dayWidth));
  // The window may close only after the PUT has reached the backend; earlier, the save might not
  // have been under way at all.
  ASSERT_TRUE(test::runLoopUntil([&] { return putHold->held() == 1; }));
  window_.reset();
  // The tab went with its window, so the borrowed pointer is cleared.
  tab_ = nullptr;
  putHold->release();
  ASSERT_TRUE(test::runLoopUntil([&] { return putHold->held() == 0; }));
  // The callbacks of the finished save run here, with the tab already destroyed; one that still
  // touched it would fail at this point.
  test::runPendingEvents();
  // One write means the closed tab neither dropped the save nor sent it again.
  EXPECT_EQ(writes.size(), 1u);
}

}  // namespace
}  // namespace cadix::gantt_tab_test
