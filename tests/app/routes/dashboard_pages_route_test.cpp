// The dashboard's list, the analytics and schedule pages, opened by their locations as the demo account over the
// development backend's seeded figures.

#include <gtkmm/label.h>

#include <string>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::dashboard_pages_route_test {
namespace {

using DashboardPagesRouteTest = test::SignedInWindowTest;

TEST_F(DashboardPagesRouteTest, EveryAssessmentCardSaysWhenItChangedAndWhereItStands) {
  show(kDashboardLocation);
  // Seeded as changed five days before the backend's start day.
  auto* storm = dynamic_cast<Gtk::Label*>(&shown("assessment_date_asm-1001"));
  ASSERT_NE(storm, nullptr);
  EXPECT_TRUE(std::string(storm->get_text()).ends_with("5d ago")) << std::string(storm->get_text());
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

}  // namespace
}  // namespace tessarel::dashboard_pages_route_test
