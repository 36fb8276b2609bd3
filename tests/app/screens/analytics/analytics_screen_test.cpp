/*
 * Shows the analytics page in a real window over a fake backend and reads its widgets back by
 * name. The fixture registers good answers for the three endpoints; a test replaces the ones it
 * cares about and then calls show(), which builds the page and waits until it has settled. The
 * provider container outlives the window, so a test can close one page and open another over the
 * same state. Answers therefore have to be in place before show(), or the provider invalidated
 * when an earlier page has loaded already.
 */
#include "app/screens/analytics/analytics_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/screens/analytics/analytics_figures.h"
#include "app/services/providers/analytics_providers.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/error_view.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/screen_window.h"

namespace tessarel {
namespace {

// The figures deliberately mix integers, reals and text, and the changes mix text with signed
// numbers, so that the cards meet each form.
constexpr const char* kAnalytics =
    R"({"totalAssessments":128,"totalAssessmentsChange":"+12% from last month","avgProcessingTime":2,)"
    R"("avgProcessingTimeChange":-0.4,"inspectorEfficiency":94.0,"inspectorEfficiencyChange":"+3%",)"
    R"("customerSatisfaction":"4.8","customerSatisfactionChange":0.2,)"
    R"("monthlyTrend":[{"month":"Jan","assessments":10},{"month":"Feb","assessments":5}]})";

class AnalyticsScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Passed as a function, so the theme is looked up at each call and a later switch is seen.
    ErrorView::install([] { return ThemeStyleProvider::currentTheme(); });
    backend_.respond("GET", "/go-api/dashboard/analytics", 200, kAnalytics);
    backend_.respond("GET", "/go-api/dashboard/stats", 200, R"({"assessmentsThisMonth":4})");
    backend_.respond("GET", "/go-api/dashboard/damage-type-distribution", 200,
                     R"({"distribution":{"Water Damage":33.5,"Storm Damage":12.4,"Fire Damage":54.1}})");
  }
  // The page goes, and its pending events with it, before the theme is put back; a live page would
  // be rebuilt by that change. Without the reset a dark theme would carry over into the next test.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
    (void)ThemeStyleProvider::applyToScreen({});
  }

  // The page is a managed widget that goes with its window, so the returned reference and screen_
  // are valid only until window_ is reset.
  AnalyticsScreen& show(int width, int height = 1000) {
    screen_ = Gtk::make_managed<AnalyticsScreen>(container_);
    window_ = test::showInWindow(*screen_, width, height);
    settle();
    return *screen_;
  }
  // The page, the error or the error view is up, and painted.
  void settle() {
    // Any of the three outcomes ends the wait, so the caller has to check which one it got.
    test::runLoopUntil([this] { return find("analytics_page") || find("analytics_error") || findErrorView(); });
    // Painting can queue more work, such as a new layout, so the loop is drained and painted
    // several times before sizes and texts are read.
    for (int turn = 0; turn < 3; ++turn) {
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*screen_, name); }
  [[nodiscard]] std::string labelText(const std::string& name) const { return test::labelTextOf(*screen_, name); }
  // Searches by type and visits the whole tree without stopping early; with several error views
  // the last one visited is returned, with none it is null.
  [[nodiscard]] ErrorView* findErrorView() const {
    ErrorView* found = nullptr;
    // A std::function held by name lets the lambda call itself for the children.
    const std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
      if (auto* view = dynamic_cast<ErrorView*>(&widget)) found = view;
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) walk(*child);
      }
    };
    walk(*screen_);
    return found;
  }
  // The assertion leaves only this helper: after a missing tab the calling test still runs on.
  void chooseTab(int index) {
    auto* tab = dynamic_cast<Gtk::Button*>(find("analytics_tab_" + std::to_string(index)));
    ASSERT_NE(tab, nullptr);
    tab->clicked();
    settle();
  }

  std::unique_ptr<Gtk::Window> window_;
  AnalyticsScreen* screen_ = nullptr;
};

TEST_F(AnalyticsScreenTest, TheKpiRowShowsTheLiveFiguresInTheirTextFormsAndFixedTrends) {
  show(1280);
  // The first four cards come from kAnalytics with a unit added, such as 2 to "2 days" and "4.8"
  // to "4.8/5". The last two have no figures there and show fixed ones. The sign of a numeric
  // change picks the trend: -0.4 is down, 0.2 is up.
  const std::vector<std::tuple<int, const char*, const char*, const char*>> cards{
      {0, "128", "+12% from last month", "trending_up"},
      {1, "2 days", "-0.4", "trending_down"},
      {2, "94.0%", "+3%", "trending_up"},
      {3, "4.8/5", "0.2", "trending_up"},
      {4, "87.3%", "+2.3% from last month", "trending_up"},
      {5, "92.1%", "+1.8% from last month", "trending_up"},
  };
  for (const auto& [index, value, change, trend] : cards) {
    const std::string name = "analytics_kpi_" + std::to_string(index);
    EXPECT_EQ(labelText(name + "_value"), value) << name;
    EXPECT_EQ(labelText(name + "_change"), change) << name;
    EXPECT_EQ(labelText(name + "_trend"), trend) << name;
  }
  EXPECT_EQ(labelText("analytics_kpi_0_label"), "Total Assessments");
  EXPECT_EQ(labelText("analytics_kpi_5_label"), "Confidence Score");
  // Six equal columns, each card twice as wide as high.
  for (int index = 0; index < 6; ++index) {
    Gtk::Widget* card = find("analytics_kpi_" + std::to_string(index));
    ASSERT_NE(card, nullptr);
    // The tolerance of 2 pixels allows for sizes being rounded to whole pixels.
    EXPECT_NEAR(card->get_allocated_width(), 2.0 * card->get_allocated_height(), 2.0) << index;
  }
  EXPECT_EQ(find("analytics_kpi_0")->get_allocated_width(), find("analytics_kpi_5")->get_allocated_width());
  int minimum = 0;
  int natural = 0;
  screen_->get_preferred_width(minimum, natural);
  EXPECT_LT(minimum, 1024) << "the cards' texts may be cut, so the window narrows to the tablet layout";
}

TEST_F(AnalyticsScreenTest, TheOverviewDrawsTheTrendTheDistributionAndTheFixedCards) {
  show(1280);
  EXPECT_NE(find("analytics_trend_chart"), nullptr);
  EXPECT_EQ(find("analytics_trend_empty"), nullptr);
  EXPECT_NE(find("analytics_completion_time_chart"), nullptr);
  EXPECT_NE(find("analytics_report_completion"), nullptr);
  EXPECT_EQ(labelText("analytics_distribution_total"), "128");
  EXPECT_EQ(labelText("analytics_distribution_row_0_name"), "Water Damage");
  // The shares are rounded to whole percents in the order the backend sent them: 33.5 to 34, 12.4
  // to 12 and 54.1 to 54.
  EXPECT_EQ(labelText("analytics_distribution_row_0_percent"), "34%");
  EXPECT_EQ(labelText("analytics_distribution_row_1_percent"), "12%");
  EXPECT_EQ(labelText("analytics_distribution_row_2_percent"), "54%");
  ASSERT_TRUE(test::saveScreenshot(*window_, "analytics_overview_1280"));
  window_.reset();
  AnalyticsScreen& wide = show(1920, 1200);
  ASSERT_TRUE(test::saveScreenshot(*window_, "analytics_overview_1920"));
  // Taken after the page has settled, so that rebuilds caused by arriving data are not counted
  // with the theme's.
  const std::size_t rebuilds = wide.rebuildCount();
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  settle();
  // The theme switch rebuilt the page once, recolouring the charts.
  EXPECT_EQ(wide.rebuildCount(), rebuilds + 1);
  ASSERT_TRUE(test::saveScreenshot(*window_, "analytics_overview_1920_dark"));
}

TEST_F(AnalyticsScreenTest, WithoutATrendTheCardSaysSoAndTheRestStillShows) {
  backend_.respond("GET", "/go-api/dashboard/analytics", 200, R"({"totalAssessments":3,"monthlyTrend":[]})");
  // A failed distribution does not fail the page: one "No Data" row at 100% takes its place. A
  // failed stats request does fail it, as a later test shows.
  backend_.respond("GET", "/go-api/dashboard/damage-type-distribution", 500, "{}");
  show(1280);
  EXPECT_EQ(labelText("analytics_trend_empty"), "No data available");
  EXPECT_EQ(find("analytics_trend_chart"), nullptr);
  EXPECT_NE(find("analytics_completion_time_chart"), nullptr);
  EXPECT_EQ(labelText("analytics_distribution_row_0_name"), "No Data");
  EXPECT_EQ(labelText("analytics_distribution_row_0_percent"), "100%");
  EXPECT_EQ(labelText("analytics_kpi_1_value"), "- days");
}

TEST_F(AnalyticsScreenTest, TheChosenTabSurvivesLeavingThePageAndAFreshRunStartsOnOverview) {
  show(1280);
  chooseTab(4);
  EXPECT_EQ(labelText("analytics_fixed_title"), "Compliance Metrics");
  EXPECT_EQ(find("analytics_trend_card"), nullptr);
  // The chosen tab lives in analyticsTabProvider, not in the widget, so it is still 4 when a new
  // page is built over the same container.
  window_.reset();
  test::pumpEvents();
  show(1280);
  EXPECT_EQ(container_.read(analyticsTabProvider), 4);
  EXPECT_EQ(labelText("analytics_fixed_title"), "Compliance Metrics");
  ASSERT_TRUE(test::saveScreenshot(*window_, "analytics_compliance_1280"));
  chooseTab(1);
  EXPECT_EQ(labelText("analytics_fixed_title"), "Assessment Metrics");
  window_.reset();
  show(1920, 1200);
  ASSERT_TRUE(test::saveScreenshot(*window_, "analytics_assessments_1920"));

  // A new container plays the part of a restarted application: it shares nothing with container_,
  // so the tab is back at its default.
  platform::ProviderContainer restarted;
  EXPECT_EQ(restarted.read(analyticsTabProvider), 0);
}

TEST_F(AnalyticsScreenTest, AFailedLoadShowsTheErrorInPlaceOfTheWholePage) {
  backend_.respond("GET", "/go-api/dashboard/stats", 500, "{}");
  show(1280);
  const std::string error = labelText("analytics_error");
  // Each layer puts its own prefix before the cause, so only the start of the text is fixed here.
  EXPECT_TRUE(error.starts_with("Error: Failed to load enhanced analytics: Failed to load dashboard stats: ")) << error;
  EXPECT_EQ(find("analytics_tab_0"), nullptr);
  EXPECT_EQ(find("analytics_kpi_row"), nullptr);
}

TEST_F(AnalyticsScreenTest, AMalformedTrendShowsTheErrorViewInPlaceOfThePage) {
  backend_.respond("GET", "/go-api/dashboard/analytics", 200,
                   R"({"monthlyTrend":[{"month":"Jan","assessments":1.5}]})");
  show(1280);
  EXPECT_NE(findErrorView(), nullptr);
  EXPECT_EQ(find("analytics_page"), nullptr);

  // A month that is no text fails only the chart.
  window_.reset();
  backend_.respond("GET", "/go-api/dashboard/analytics", 200, R"({"monthlyTrend":[{"month":7,"assessments":1}]})");
  // Makes the next page load the new answer rather than reuse the malformed one the provider may
  // still hold.
  container_.invalidate(analyticsDataProvider);
  show(1280);
  EXPECT_NE(find("analytics_page"), nullptr);
  // Here the error view sits inside the page in place of the chart; in the case above it replaced
  // the page.
  EXPECT_NE(findErrorView(), nullptr);
  EXPECT_EQ(find("analytics_trend_chart"), nullptr);
}

TEST_F(AnalyticsScreenTest, ClosingThePageWhileTheFiguresLoadDropsThemAndShowsNothingMore) {
  test::FakeHold slow;
  backend_.on("GET", "/go-api/dashboard/analytics",
              [slow](const test::FakeRequest&) { return test::FakeResponse{.body = kAnalytics, .hold = slow}; });
  // Built by hand instead of through show(), whose settle() waits for a page or an error that
  // cannot come while the answer is held.
  screen_ = Gtk::make_managed<AnalyticsScreen>(container_);
  window_ = test::showInWindow(*screen_, 1280, 1000);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("analytics_loading") != nullptr; }));
  // The request has to be under way before the window closes, or there would be no late answer to
  // drop.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/dashboard/analytics") == 1; }));
  window_.reset();
  test::pumpEvents();
  slow.release();
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  // Nothing watches the figures any more: the next page loads them afresh.
  EXPECT_FALSE(container_.read(enhancedAnalyticsProvider).hasValue());
  // The stats are asked for only once the analytics have answered, so a count of zero shows that
  // the late answer carried nothing further.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/dashboard/stats"), 0U);
}

}  // namespace
}  // namespace tessarel
