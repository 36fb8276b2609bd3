// The dashboard's list, the analytics and schedule pages, opened by their locations as the demo account over the
// development backend's seeded figures.

#include <gtkmm/label.h>

#include <string>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel {
namespace {

using DashboardPagesRouteTest = test::SignedInWindowTest;

TEST_F(DashboardPagesRouteTest, EveryRecentAssessmentRowSaysWhenItChangedAndWhereItStands) {
  show(kDashboardLocation);
  // Seeded as changed on 20 February 2025 at 23:00 UTC: the 20th or the 21st by the zone the machine runs in.
  auto* storm = dynamic_cast<Gtk::Label*>(&shown("recent_assessment_asm-1001_meta"));
  ASSERT_NE(storm, nullptr);
  const std::string text = storm->get_text();
  EXPECT_TRUE(text == "Feb 20, 2025 \u00b7 Completed" || text == "Feb 21, 2025 \u00b7 Completed") << text;
  // Every row carries its own line.
  for (const char* id : {"asm-1002", "tender-2001"}) (void)shown(std::string("recent_assessment_") + id + "_meta");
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

}  // namespace
}  // namespace tessarel
