// The analytics and schedule pages, opened by their locations as the demo account over the development backend's
// seeded figures.

#include <gtkmm/label.h>

#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel {
namespace {

using DashboardPagesRouteTest = test::SignedInWindowTest;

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
