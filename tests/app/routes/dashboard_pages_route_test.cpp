// The dashboard's list, the analytics and schedule pages, opened by their locations as the demo account over the
// development backend's seeded figures.

#include <glib.h>
#include <gtkmm/label.h>

#include <string>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::dashboard_pages_route_test {
namespace {

using DashboardPagesRouteTest = test::SignedInWindowTest;

TEST_F(DashboardPagesRouteTest, EveryRecentAssessmentRowSaysWhenItChangedAndWhereItStands) {
  show(kDashboardLocation);
  // Seeded as changed five days before the backend's start day, at noon UTC: that calendar date in any zone.
  auto* storm = dynamic_cast<Gtk::Label*>(&shown("recent_assessment_asm-1001_meta"));
  ASSERT_NE(storm, nullptr);
  GDateTime* now = g_date_time_new_now_local();
  GDateTime* changed = g_date_time_add_days(now, -5);
  gchar* day = g_date_time_format(changed, "%b %-d, %Y");
  const std::string expected = std::string(day) + " \u00b7 Completed";
  g_free(day);
  g_date_time_unref(changed);
  g_date_time_unref(now);
  EXPECT_EQ(std::string(storm->get_text()), expected);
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
}  // namespace tessarel::dashboard_pages_route_test
