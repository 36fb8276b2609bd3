/*
 * Drives the whole schedule screen in a real window, with a virtual clock in place of the system
 * time. A test may first move the clock with startAt, then calls show, acts through widget names
 * or through the providers, and reads back widgets and provider values. The provider container
 * belongs to the fixture, so its state outlives a closed window and is met by the next screen of
 * the same test. Every action ends in settle, which lets rebuilds and the pager's slide finish
 * before anything is checked.
 */
#include "app/screens/schedule/schedule_screen.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/schedule/schedule_calendar.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_window.h"

namespace tessarel {
namespace {

// Built in the local time zone, so the screen reads the same wall time wherever the test runs. The
// GDateTime is owned here and has to be released; it is null for a date that does not exist, so
// callers must pass real ones.
std::int64_t localWallMillis(int year, int month, int day, int hour, int minute) {
  GDateTime* local = g_date_time_new_local(year, month, day, hour, minute, 0);
  const std::int64_t millis = g_date_time_to_unix(local) * 1000;
  g_date_time_unref(local);
  return millis;
}

class ScheduleScreenTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The screen goes before the theme is reset. The theme is applied to the display's screen, not
  // to one window, so without the reset a dark test would colour the ones after it.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
    (void)ThemeStyleProvider::applyToScreen({});
  }

  // The clock stands at that local time from now on.
  void startAt(int year, int month, int day, int hour, int minute) {
    // The scope refers to the clock, so it has to end before the clock is replaced; the new scope
    // is made only once the new clock exists.
    scoped_.reset();
    clock_ = std::make_unique<platform::VirtualClock>(localWallMillis(year, month, day, hour, minute));
    scoped_ = std::make_unique<platform::ScopedClock>(*clock_);
  }

  // The clock must already stand at the wanted time, since the first opening takes today from it.
  ScheduleScreen& show(int width = 1280, int height = 900) {
    screen_ = Gtk::make_managed<ScheduleScreen>(container_);
    window_ = test::showInWindow(*screen_, width, height);
    settle();
    return *screen_;
  }
  // Waits in three stages: the month title exists, the slide is over, then three rounds of an
  // emptied event queue and a painted frame. Time limits are not reported here; a check that
  // follows has to notice.
  void settle() {
    test::runLoopUntil([this] { return find("schedule_month_title") != nullptr; });
    // The pager's slide runs on the frame clock.
    auto* pager = dynamic_cast<Gtk::Stack*>(find("schedule_pager"));
    test::runLoopUntil([pager] { return pager == nullptr || !pager->get_transition_running(); });
    for (int turn = 0; turn < 3; ++turn) {
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  // Emits the signal itself, without a pointer. A missing button ends only this helper, not the
  // test.
  void click(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  // Moves the month through the provider instead of the buttons, so a distant month takes one
  // step. The selected day is left alone.
  void showMonth(int year, int month) {
    container_.notifier(focusedDayProvider).set({year, month, 1});
    settle();
  }
  // Being in the tree is enough; it does not ask whether the widget is visible, so rows on a page
  // of the pager that is not showing are found too.
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*screen_, name); }
  [[nodiscard]] std::string labelText(const std::string& name) const { return test::labelTextOf(*screen_, name); }
  // The ids of the rows under the page, top to bottom.
  [[nodiscard]] std::vector<std::string> rowIds(const std::string& prefix) const {
    std::vector<std::string> ids;
    // Asks for each of the eight sample ids by widget name, in rising order.
    for (int id = 1; id <= 8; ++id) {
      if (find(prefix + std::to_string(id))) ids.push_back(std::to_string(id));
    }
    return ids;
  }

  // One hour before the first sample starts at 9:00 on 5 May 2025, so at this time none has begun.
  // Declared before scoped_, which refers to it and is therefore destroyed first.
  std::unique_ptr<platform::VirtualClock> clock_ =
      std::make_unique<platform::VirtualClock>(localWallMillis(2025, 5, 5, 8, 0));
  std::unique_ptr<platform::ScopedClock> scoped_ = std::make_unique<platform::ScopedClock>(*clock_);
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
  ScheduleScreen* screen_ = nullptr;
};

TEST_F(ScheduleScreenTest, TheFirstOpeningShowsThisMonthWithTodaySelected) {
  // Another day than the default clock's, so the selection on the 12th can only come from the time
  // set here.
  startAt(2025, 5, 12, 10, 0);
  show();
  EXPECT_EQ(labelText("schedule_month_title"), "May 2025");
  EXPECT_NE(find("schedule_day_2025-05-12_selected"), nullptr);
  EXPECT_EQ(find("schedule_day_2025-05-05_selected"), nullptr);
  // The grid must start exactly on 27 April and end exactly on 7 June; the day beyond each edge is
  // checked to be absent.
  EXPECT_EQ(find("schedule_day_2025-04-26"), nullptr);
  EXPECT_NE(find("schedule_day_2025-04-27"), nullptr);
  EXPECT_NE(find("schedule_day_2025-06-07"), nullptr);
  EXPECT_EQ(find("schedule_day_2025-06-08"), nullptr);
}

TEST_F(ScheduleScreenTest, May2025ShowsItsBadgesAndChipsAndDimsTheOtherMonths) {
  show();
  const std::vector<std::tuple<int, const char*, std::vector<std::string>>> days{
      {5, "2", {"1", "2"}}, {12, "1", {"3"}}, {16, "1", {"4"}}, {18, "2", {"5", "6"}}, {25, "2", {"7", "8"}}};
  for (const auto& [day, badge, chips] : days) {
    const std::string key = "schedule_day_2025-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    EXPECT_EQ(labelText(key + "_badge"), badge) << key;
    Gtk::Widget* cell = find(key);
    ASSERT_NE(cell, nullptr) << key;
    // Looked up inside the cell, so a chip placed on another day does not pass.
    for (const std::string& id : chips) EXPECT_NE(test::findWidgetByName(*cell, "schedule_chip_" + id), nullptr) << key;
  }
  EXPECT_EQ(find("schedule_day_2025-05-06_badge"), nullptr);
  // Days of the neighbouring months have their number at half opacity, while the 31st, the last of
  // May, keeps the full one.
  EXPECT_NEAR(find("schedule_day_2025-04-27_number")->get_opacity(), 0.5, 0.01);
  EXPECT_NEAR(find("schedule_day_2025-06-07_number")->get_opacity(), 0.5, 0.01);
  EXPECT_DOUBLE_EQ(find("schedule_day_2025-05-31_number")->get_opacity(), 1.0);
  ASSERT_TRUE(test::saveScreenshot(*window_, "schedule_calendar_may_2025_1280"));
  // A change of theme has to rebuild the screen exactly once: without a rebuild the old colours
  // could stay, and a second one would be wasted work.
  const std::size_t rebuilds = screen_->rebuildCount();
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  settle();
  EXPECT_EQ(screen_->rebuildCount(), rebuilds + 1);
  ASSERT_TRUE(test::saveScreenshot(*window_, "schedule_calendar_may_2025_1280_dark"));
}

TEST_F(ScheduleScreenTest, AMonthStartingOnSaturdayShowsAllItsDays) {
  show();
  showMonth(2027, 5);
  EXPECT_EQ(labelText("schedule_month_title"), "May 2027");
  for (int day = 1; day <= 31; ++day) {
    const std::string key = "schedule_day_2027-05-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    EXPECT_NE(find(key), nullptr) << key;
  }
}

TEST_F(ScheduleScreenTest, TappingADayOfTheNextMonthSelectsItAndKeepsTheMonth) {
  show();
  click("schedule_day_2025-06-01");
  // The tap changes the selected date but not the focused day, and the title follows the focused
  // day.
  EXPECT_EQ(labelText("schedule_month_title"), "May 2025");
  EXPECT_NE(find("schedule_day_2025-06-01_selected"), nullptr);
  EXPECT_TRUE(isSameDay(container_.read(selectedDateProvider), LocalDateTimeFields{2025, 6, 1}));
}

TEST_F(ScheduleScreenTest, TheMonthButtonsCrossTheYear) {
  show();
  showMonth(2026, 1);
  click("schedule_previous_month");
  EXPECT_EQ(labelText("schedule_month_title"), "December 2025");
  click("schedule_next_month");
  EXPECT_EQ(labelText("schedule_month_title"), "January 2026");
  EXPECT_EQ(container_.read(focusedDayProvider), (LocalDateTimeFields{2026, 1, 1}));
}

TEST_F(ScheduleScreenTest, WeekOnlyHighlightsItsPartAndLeavesTheGrid) {
  show();
  EXPECT_NE(find("schedule_mode_month_selected"), nullptr);
  // The week mode is stored and highlighted, but both ends of the six-week grid stay in place.
  click("schedule_mode_week");
  EXPECT_EQ(container_.read(monthViewModeProvider), "week");
  EXPECT_NE(find("schedule_mode_week_selected"), nullptr);
  EXPECT_EQ(find("schedule_mode_month_selected"), nullptr);
  EXPECT_NE(find("schedule_day_2025-04-27"), nullptr);
  EXPECT_NE(find("schedule_day_2025-06-07"), nullptr);
}

TEST_F(ScheduleScreenTest, TheSwitcherMovesThePagerAndTheListShowsEveryAppointmentWhateverIsShown) {
  ScheduleScreen& screen = show();
  EXPECT_NE(find("schedule_switch_calendar_selected"), nullptr);
  auto* pager = dynamic_cast<Gtk::Stack*>(find("schedule_pager"));
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->get_transition_duration(), 200U);

  // March 2026 has no samples and the search holds "Team", yet the list must still show all eight:
  // neither the month nor the search text narrows it.
  showMonth(2026, 3);
  auto* search = dynamic_cast<Gtk::Entry*>(find("schedule_search"));
  ASSERT_NE(search, nullptr);
  search->set_text("Team");
  click("schedule_switch_list");
  EXPECT_EQ(screen.currentPage(), 1);
  EXPECT_EQ(container_.read(viewModeProvider), "list");
  EXPECT_NE(find("schedule_switch_list_selected"), nullptr);
  EXPECT_EQ(pager->get_visible_child_name(), "list");
  EXPECT_EQ(rowIds("schedule_list_row_"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(labelText("schedule_list_row_1_date"), "May 5, 2025");
  EXPECT_EQ(labelText("schedule_list_row_1_time"), "9:00 AM - 11:00 AM");
  EXPECT_EQ(labelText("schedule_list_row_1_label"), "9:00 AM");
  EXPECT_EQ(labelText("schedule_list_row_2_type"), "Meeting");

  // The row actions change nothing.
  click("schedule_list_row_3_reschedule");
  click("schedule_filter");
  for (const char* item : {"details", "edit", "cancel"}) {
    // The search starts from the popup because a menu is not a child of the screen in the widget
    // tree. activate runs the item without opening the menu.
    auto* entry = dynamic_cast<Gtk::MenuItem*>(
        test::findWidgetByName(*dynamic_cast<Gtk::MenuButton*>(find("schedule_list_row_3_more"))->get_popup(),
                               std::string("schedule_list_row_3_menu_") + item));
    ASSERT_NE(entry, nullptr) << item;
    entry->activate();
  }
  settle();
  EXPECT_EQ(rowIds("schedule_list_row_"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(container_.read(focusedDayProvider), (LocalDateTimeFields{2026, 3, 1}));
  EXPECT_EQ(search->get_text(), "Team");
}

TEST_F(ScheduleScreenTest, ThePagerStartsOnTheCalendarWhateverTheViewModeHolds) {
  show();
  click("schedule_switch_upcoming");
  // Only the window and its screen go; the container keeps "upcoming" as the view mode. The new
  // screen must still open on page 0 with the calendar part highlighted.
  window_.reset();
  test::pumpEvents();
  ScheduleScreen& again = show();
  EXPECT_EQ(container_.read(viewModeProvider), "upcoming");
  EXPECT_EQ(again.currentPage(), 0);
  EXPECT_NE(find("schedule_switch_calendar_selected"), nullptr);
}

TEST_F(ScheduleScreenTest, UpcomingShowsTheNextThreeAtTheClocksTime) {
  struct Case {
    int day, hour, minute;
    std::vector<std::string> ids;
  };
  for (const Case& c : std::vector<Case>{{5, 8, 0, {"1", "2", "3"}}, {25, 12, 0, {"8"}}, {25, 14, 31, {}}}) {
    // Comes before show so that the new screen reads this time. At 12:00 on the 25th only 8 is
    // left, and a minute after its start there are no rows, though the title stays.
    startAt(2025, 5, c.day, c.hour, c.minute);
    show();
    click("schedule_switch_upcoming");
    EXPECT_EQ(rowIds("schedule_upcoming_row_"), c.ids) << c.day << " " << c.hour << ":" << c.minute;
    EXPECT_EQ(labelText("schedule_upcoming_row_title"), "Upcoming Appointments");
    // The pictures are needed once, so only the first case takes them, after its rows have been
    // checked.
    if (c.day == 5) {
      showMonth(2025, 5);
      click("schedule_switch_upcoming");
      ASSERT_TRUE(test::saveScreenshot(*window_, "schedule_upcoming_may_2025_1280"));
      click("schedule_switch_list");
      ASSERT_TRUE(test::saveScreenshot(*window_, "schedule_list_may_2025_1280"));
    }
    // Closes this screen before the next round replaces the clock it was shown with.
    window_.reset();
    test::pumpEvents();
  }
}

}  // namespace
}  // namespace tessarel
