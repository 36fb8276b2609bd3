/*
 * Checks the arithmetic between the analytics JSON map and what the page draws: figures turned
 * into text, bar heights, rounded shares with their colours, and the corner points of the diamond
 * chart. Each test parses a literal map or builds a painter from fixed slices, then compares plain
 * values, so no window or backend is needed. The tests share no state and may run in any order.
 */
#include "app/screens/analytics/analytics_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/screens/analytics/diamond_chart_painter.h"

namespace tessarel {
namespace {

TEST(AnalyticsFiguresTest, FiguresReadAsTextAsIntegersOrAsRealsWithAtLeastOneDecimal) {
  const Json map = Json::parse(R"({"a":2,"b":2.0,"c":"2.5","d":3.25,"e":-4})");
  // 2.0 must stay a real through parsing to read "2.0" rather than "2", text passes through
  // unchanged, and a key the map lacks reads "-".
  const std::vector<std::pair<const char*, const char*>> cases{{"a", "2"},    {"b", "2.0"}, {"c", "2.5"},
                                                               {"d", "3.25"}, {"e", "-4"},  {"missing", "-"}};
  for (const auto& [key, text] : cases) EXPECT_EQ(analyticsTextForm(map, key), text) << key;
}

TEST(AnalyticsFiguresTest, TheTallestTrendBarIs250PixelsAndTheOthersInProportion) {
  const Json map =
      Json::parse(R"({"monthlyTrend":[{"month":"Jan","assessments":10},{"month":"Feb","assessments":5}]})");
  // The largest month sets the scale: with 10 as the maximum, Feb is 5 / 10 x 250 = 125.
  EXPECT_EQ(monthlyTrendBars(map), (std::vector<ChartBar>{{"Jan", 250.0}, {"Feb", 125.0}}));
  EXPECT_TRUE(hasMonthlyTrend(map));
  // All zero: flat bars rather than a division by zero.
  EXPECT_EQ(monthlyTrendBars(Json::parse(R"({"monthlyTrend":[{"month":"Jan","assessments":0}]})")),
            (std::vector<ChartBar>{{"Jan", 0.0}}));
  // An absent, empty or null list means no trend; it is not malformed, so neither function throws.
  for (const char* none : {"{}", R"({"monthlyTrend":[]})", R"({"monthlyTrend":null})"}) {
    EXPECT_FALSE(hasMonthlyTrend(Json::parse(none))) << none;
    EXPECT_TRUE(monthlyTrendBars(Json::parse(none)).empty()) << none;
  }
}

TEST(AnalyticsFiguresTest, AMalformedTrendFailsWhileAMonthThatIsNoTextFailsOnlyTheBars) {
  // Each of these is valid JSON with one wrong type: text for the list, a number for an entry, a
  // fractional count, a missing count.
  for (const char* malformed :
       {R"({"monthlyTrend":"x"})", R"({"monthlyTrend":[3]})", R"({"monthlyTrend":[{"month":"Jan","assessments":2.5}]})",
        R"({"monthlyTrend":[{"month":"Jan"}]})"}) {
    EXPECT_THROW((void)hasMonthlyTrend(Json::parse(malformed)), JsonTypeError) << malformed;
  }
  const Json badMonth = Json::parse(R"({"monthlyTrend":[{"month":1,"assessments":2}]})");
  // The check for a trend reads the counts but accepts a month of any type, so only the function
  // that needs the label throws.
  EXPECT_TRUE(hasMonthlyTrend(badMonth));
  EXPECT_THROW((void)monthlyTrendBars(badMonth), JsonTypeError);
}

TEST(AnalyticsFiguresTest, TheFixedChartsScaleTheirSamples) {
  const std::vector<ChartBar> time = completionTimeBars();
  ASSERT_EQ(time.size(), 6U);
  EXPECT_EQ(time[0], (ChartBar{"Jan", 175.0}));
  const std::vector<ChartBar> rate = completionRateBars();
  ASSERT_EQ(rate.size(), 6U);
  EXPECT_DOUBLE_EQ(rate[0].height, 132.0);
  EXPECT_EQ(rate[5].label, "Jun");
}

TEST(AnalyticsFiguresTest, SharesRoundHalfAwayFromZeroAndTakeTheirColoursFromTheTable) {
  const AppSemanticColors palette = AppSemanticColors::light();
  const Json map = Json::parse(R"({"damageDistribution":{"Water Damage":33.5,"FIRE":12.4,"Fire Damage":2.5,)"
                               R"("MOISTURE_WATER":0,"Unknown":-0.5}})");
  // The entries come in the order the map is written, not sorted by name; the indexes below rely
  // on that.
  const std::vector<DistributionEntry> entries = distributionEntries(map, palette);
  ASSERT_EQ(entries.size(), 5U);
  // Halves tell the rounding rule apart: 2.5 gives 3 and -0.5 gives -1, where rounding half to
  // even would give 2 and 0.
  EXPECT_EQ(entries[0], (DistributionEntry{"Water Damage", 34, AppSemanticColors::kChartCyan}));
  EXPECT_EQ(entries[1], (DistributionEntry{"FIRE", 12, Color{0xFFEF4444}}));
  EXPECT_EQ(entries[2], (DistributionEntry{"Fire Damage", 3, Color{0xFFEF4444}}));
  EXPECT_EQ(entries[3].color, AppSemanticColors::kChartCyan);
  EXPECT_EQ(entries[4], (DistributionEntry{"Unknown", -1, Color{0xFF6B7280}}));
  EXPECT_EQ(damageTypeColor("Storm Damage", palette), Color{0xFF3B82F6});
  EXPECT_EQ(damageTypeColor("Structural Damage", palette), Color{0xFF8B5CF6});
  EXPECT_EQ(damageTypeColor("TEMPERATURE", palette), Color{0xFFF59E0B});
  EXPECT_EQ(damageTypeColor("CHEMICAL", palette), Color{0xFF10B981});
  EXPECT_EQ(damageTypeColor("FIRE", AppSemanticColors::dark()),
            damageTypeColor("Fire Damage", AppSemanticColors::dark()));
  EXPECT_EQ(damageTypeColor("Water Damage", AppSemanticColors::dark()), AppSemanticColors::kChartCyan);
  // A list in place of the object gives no entries instead of throwing, unlike a malformed trend.
  EXPECT_TRUE(distributionEntries(Json::parse(R"({"damageDistribution":[1]})"), palette).empty());
}

TEST(DiamondChartPainterTest, KitesSweepTheirShareClockwiseFromTwelveWithTipsPastTheArea) {
  const DiamondChartPainter painter({{"A", 25, Color{0xFF000000}}, {"B", 50, Color{0xFF000000}}});
  const std::vector<Kite> kites = painter.kites(250, 250);
  ASSERT_EQ(kites.size(), 2U);
  // r = 115: inner corners at 92, tips at 138 (13 px past the 250 px area).
  const auto near = [](ChartPoint a, ChartPoint b) { return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3; };
  // A kite's corners run centre, start, tip, end. The inner ones lie at 0.8 x 115 = 92 and the tip
  // at 1.2 x 115 = 138.
  EXPECT_TRUE(near(kites[0].corners[0], {125, 125}));
  EXPECT_TRUE(near(kites[0].corners[1], {125, 125 - 92}));
  const double half = 0.25 * 3.14159;  // half of the sweep 25 % of 2 x 3.14159
  EXPECT_TRUE(
      near(kites[0].corners[2], {125 + 138 * std::cos(-1.570795 + half), 125 + 138 * std::sin(-1.570795 + half)}));
  EXPECT_TRUE(near(kites[0].corners[3], {125 + 92, 125}));
  // The second starts where the first ended and its tip points at 6 o'clock.
  EXPECT_TRUE(near(kites[1].corners[1], kites[0].corners[3]));
  EXPECT_TRUE(near(kites[1].corners[2], {125, 125 + 138}));
}

TEST(DiamondChartPainterTest, NoDataAtAWholeTurnCollapsesOntoTheVerticalLine) {
  const DiamondChartPainter painter({{"No Data", 100, Color{0xFF6B7280}}});
  const Kite kite = painter.kites(250, 250).at(0);
  // A full share starts and ends at twelve o'clock, so corners 1 and 3 coincide at y = 33 and the
  // tip lies opposite at y = 263: the kite has no area.
  for (const ChartPoint& corner : kite.corners) EXPECT_NEAR(corner.x, 125, 0.01);
  EXPECT_NEAR(kite.corners[1].y, 125 - 92, 0.01);
  EXPECT_NEAR(kite.corners[2].y, 125 + 138, 0.01);
  EXPECT_NEAR(kite.corners[3].y, 125 - 92, 0.01);
  // The radius comes from the width alone.
  EXPECT_NEAR(DiamondChartPainter({{"x", 100, {}}}).kites(250, 100).at(0).corners[1].y, 50 - 92, 0.01);
}

}  // namespace
}  // namespace tessarel
