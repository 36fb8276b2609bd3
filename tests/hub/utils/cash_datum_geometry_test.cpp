/*
 * Checks a small cash chart that is laid out as an ordered list of paint steps. Cumulative net
 * values become points, the points become lines, paths and dots, and a boundary index splits the
 * actual part from the forecast. Several checks go by position in that list, so adding or moving a
 * step shifts the indices they use. Label widths come from a callback, here a constant one, which
 * keeps the expected positions independent of any font.
 */
#include "hub/utils/cash_datum_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadix {
namespace {

constexpr double kWidth = 606;
constexpr double kHeight = 148;
constexpr double kBottom = kHeight - 24;

// Keys count up from 2026-01 in list order, so a list may hold at most twelve values before the
// key stops naming a month.
std::vector<CadixFinanceCashflowBucket> bucketsOf(const std::vector<std::int64_t>& values) {
  std::vector<CadixFinanceCashflowBucket> buckets;
  for (std::size_t i = 0; i < values.size(); ++i) {
    buckets.push_back(
        {.period = "2026-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1), .cumulativeNet = values[i]});
  }
  return buckets;
}

// Every label is 30 wide.
double fixedWidth(const std::string&) { return 30; }

// The pointers refer into the vector passed in, so it must outlive them. The marker's caption is a
// text step too and is told apart only by its text.
std::vector<const CashDatumStep*> labelsOf(const std::vector<CashDatumStep>& steps) {
  std::vector<const CashDatumStep*> labels;
  for (const CashDatumStep& step : steps) {
    if (step.kind == CashDatumStepKind::text && step.text != kCashDatumMarkerText) labels.push_back(&step);
  }
  return labels;
}

// Zero belongs to the range even when no value is near it. For 100, 300, 500 the range is 0 to
// 500, so 100 sits a fifth of the way up the 102 units between y 124 and 22, at 103.6. All zeros
// give a range without height, which must not end in a division by zero.
TEST(CashDatumGeometryTest, TheRangeAlwaysHoldsZero) {
  const struct {
    const char* label;
    std::vector<std::int64_t> values;
    double zeroY;
    double firstY;
  } cases[] = {
      {"all positive: zero on the bottom", {100, 300, 500}, kBottom, kBottom - 100.0 / 500 * (kBottom - 22)},
      {"all negative: zero on the top", {-500, -100}, 22, kBottom},
      {"all zero: flat on the bottom", {0, 0, 0}, kBottom, kBottom},
      {"crossing zero", {-100, 100}, (kBottom + 22) / 2, kBottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_DOUBLE_EQ(cashDatumZeroY(c.values, kHeight), c.zeroY);
    const std::vector<CashDatumPoint> points = cashDatumPoints(c.values, kWidth, kHeight);
    EXPECT_DOUBLE_EQ(points.front().y, c.firstY);
    EXPECT_DOUBLE_EQ(points.front().x, 6);
    EXPECT_DOUBLE_EQ(points.back().x, kWidth - 6);
  }
}

TEST(CashDatumGeometryTest, TwoBucketsWithTheBoundaryFirstForecastFromPointZeroAndLabelOnlyTheFirst) {
  const std::vector<CashDatumStep> steps = cashDatumPaintSteps(bucketsOf({100, 200}), 0, kWidth, kHeight, fixedWidth);
  // Zero line, two paths, marker line, marker text, two dots and one label make eight.
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps[1].points.size(), 1u) << "the actual path is point 0 alone";
  EXPECT_EQ(steps[2].ink, CashDatumInk::forecast);
  EXPECT_EQ(steps[2].points.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[2].opacity, 0.45);
  EXPECT_DOUBLE_EQ(steps[3].points[0].x, 6) << "the marker at the left edge";
  const auto labels = labelsOf(steps);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "Jan 26");
}

TEST(CashDatumGeometryTest, TwelveBucketsLabelTheFirstTheBoundaryAndTheLastInTheForecastColour) {
  std::vector<std::int64_t> values;
  for (int i = 0; i < 12; ++i) values.push_back((i - 6) * 1000);
  const std::vector<CashDatumStep> steps = cashDatumPaintSteps(bucketsOf(values), 4, kWidth, kHeight, fixedWidth);
  const auto labels = labelsOf(steps);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->text, "Jan 26");
  EXPECT_EQ(labels[1]->text, "May 26");
  EXPECT_EQ(labels[2]->text, "Dec 26");
  EXPECT_EQ(labels[0]->ink, CashDatumInk::label);
  EXPECT_EQ(labels[1]->ink, CashDatumInk::label);
  EXPECT_EQ(labels[2]->ink, CashDatumInk::forecast);
  for (const CashDatumStep* label : labels) EXPECT_DOUBLE_EQ(label->points[0].y, kBottom + 6);
  EXPECT_DOUBLE_EQ(labels[0]->points[0].x, 6) << "pulled inside the left margin";
  EXPECT_DOUBLE_EQ(labels[2]->points[0].x, kWidth - 6 - 30) << "pulled inside the right margin";
  // The boundary point is at 6 + 4/11 of 594 = 222, and half a label less is 207. Centred the same
  // way, the outer labels would start at -9 and 585, past the margins.
  EXPECT_DOUBLE_EQ(labels[1]->points[0].x, 6 + 4.0 / 11 * (kWidth - 12) - 15) << "centred";
}

// A boundary on the last bucket shares that bucket's label, so three buckets show two labels
// instead of three.
TEST(CashDatumGeometryTest, TheBoundaryOnTheLastBucketDrawsNoForecastPath) {
  const std::vector<CashDatumStep> three = cashDatumPaintSteps(bucketsOf({1, 2, 3}), 2, kWidth, kHeight, fixedWidth);
  for (const CashDatumStep& step : three) {
    EXPECT_FALSE(step.kind == CashDatumStepKind::path && step.ink == CashDatumInk::forecast);
  }
  EXPECT_EQ(labelsOf(three).size(), 2u) << "the first and the last";
  const std::vector<CashDatumStep> two = cashDatumPaintSteps(bucketsOf({1, 2}), 1, kWidth, kHeight, fixedWidth);
  EXPECT_EQ(labelsOf(two).size(), 1u);
  const std::vector<CashDatumStep> past = cashDatumPaintSteps(bucketsOf({1, 2, 3}), 9, kWidth, kHeight, fixedWidth);
  EXPECT_EQ(labelsOf(past).size(), 2u) << "a boundary past the end is clamped";
}

TEST(CashDatumGeometryTest, PaintsInTheOrderZeroLineActualForecastMarkerTextDotsLabels) {
  const std::vector<CashDatumStep> steps =
      cashDatumPaintSteps(bucketsOf({-300, -100, 200, 400, 500}), 2, kWidth, kHeight, fixedWidth);
  std::vector<std::string> order;
  for (const CashDatumStep& step : steps) {
    // Both arrays are indexed by the enums' numeric values, so their order must follow the enum
    // declarations.
    const char* kinds[] = {"line", "path", "text", "dot"};
    const char* inks[] = {"axis", "actual", "forecast", "marker", "markerText", "label"};
    order.push_back(std::string(kinds[static_cast<int>(step.kind)]) + ":" + inks[static_cast<int>(step.ink)]);
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"line:axis", "path:actual", "path:forecast", "line:marker", "text:markerText",
                                      "dot:actual", "dot:forecast", "text:label", "text:label", "text:forecast"}));
  EXPECT_EQ(steps[4].text, "FORECAST FROM HERE");
  EXPECT_DOUBLE_EQ(steps[4].points[0].x, steps[3].points[0].x + 5);
  EXPECT_DOUBLE_EQ(steps[4].points[0].y, 2);
  EXPECT_DOUBLE_EQ(steps[3].points[0].y, 12);
  EXPECT_DOUBLE_EQ(steps[3].points[1].y, kBottom);
  EXPECT_DOUBLE_EQ(steps[0].width, 1.0);
  EXPECT_DOUBLE_EQ(steps[1].width, 1.8);
  EXPECT_TRUE(steps[1].roundCaps);
  EXPECT_DOUBLE_EQ(steps[3].width, 1.6);
  EXPECT_DOUBLE_EQ(steps[5].width, 2.6);
  EXPECT_TRUE(cashDatumPaintSteps(bucketsOf({5}), 0, kWidth, kHeight, fixedWidth).empty());
}

TEST(CashDatumGeometryTest, ALabelWiderThanTheRoomStartsAtSix) {
  // Here the right margin would put the label at 100 - 6 - 200 = -106, and the left margin has to
  // win.
  EXPECT_DOUBLE_EQ(cashDatumLabelLeft(50, 200, 100), 6);
  EXPECT_DOUBLE_EQ(cashDatumLabelLeft(50, 20, 100), 40);
}

}  // namespace
}  // namespace cadix
