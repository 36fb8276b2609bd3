// The dashboard's list, the analytics and schedule pages, opened by their locations as the demo account over the
// development backend's seeded figures.

#include <gtkmm/label.h>

#include <chrono>
#include <string>
#include <utility>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::dashboard_pages_route_test {
namespace {

using DashboardPagesRouteTest = test::SignedInWindowTest;

TEST_F(DashboardPagesRouteTest, EveryAssessmentCardSaysWhenItChangedAndWhereItStands) {
  show(kDashboardLocation);
  // Seeded as changed at noon five days before the backend's start day: four and a half days ago in the morning.
  auto* storm = dynamic_cast<Gtk::Label*>(&shown("assessment_date_asm-1001"));
  ASSERT_NE(storm, nullptr);
  const std::string changed = storm->get_text();
  EXPECT_TRUE(changed.ends_with("5d ago") || changed.ends_with("4d ago")) << changed;
  auto* status = dynamic_cast<Gtk::Label*>(&shown("assessment_status_pill_asm-1001_text"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(std::string(status->get_text()), "Completed");
  // Every card carries its own line.
  for (const char* id : {"asm-1002", "tender-2001"}) (void)shown(std::string("assessment_date_") + id);
  EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_recent_assessments"));
}

TEST_F(DashboardPagesRouteTest, TheAnalyticsLocationShowsTheSeededFigures) {
  show("/analytics");
  (void)shown("analytics_page");
  auto* total = dynamic_cast<Gtk::Label*>(&shown("analytics_kpi_0_value"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(std::string(total->get_text()), "128");
  (void)shown("analytics_trend_chart");
  auto* water = dynamic_cast<Gtk::Label*>(&shown("analytics_distribution_row_0_name"));
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(std::string(water->get_text()), "Water Damage");
  EXPECT_TRUE(test::saveScreenshot(*window_, "analytics_route"));
}

TEST_F(DashboardPagesRouteTest, TheScheduleLocationShowsTheCalendar) {
  show("/schedule");
  (void)shown("schedule_calendar_grid");
  (void)shown("schedule_month_title");
  EXPECT_TRUE(test::saveScreenshot(*window_, "schedule_route"));
}

// A page must not hold a narrow window wider than it was made.
class NarrowDashboardPagesRouteTest : public test::SignedInWindowTest {
 protected:
  void expectFits(const std::string& location, const std::string& name, int width) {
    show(location, false, width);
    (void)shown(name);
    // Some rows are filled in after the first frame.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    (void)test::pollUntil([&] { return std::chrono::steady_clock::now() >= settled; });
    int minimum = 0;
    int natural = 0;
    window_->get_preferred_width(minimum, natural);
    EXPECT_LE(minimum, width) << location;
    EXPECT_EQ(window_->get_allocated_width(), width) << location;
  }
};

TEST_F(NarrowDashboardPagesRouteTest, TheAnalyticsPageFitsA700PixelWindow) {
  expectFits("/analytics", "analytics_kpi_0_value", 700);
  EXPECT_TRUE(test::saveScreenshot(*window_, "analytics_route_700"));
}

TEST_F(NarrowDashboardPagesRouteTest, TheSchedulePageFitsA700PixelWindow) {
  expectFits("/schedule", "schedule_calendar_grid", 700);
  EXPECT_TRUE(test::saveScreenshot(*window_, "schedule_route_700"));
}

}  // namespace
}  // namespace tessarel::dashboard_pages_route_test
