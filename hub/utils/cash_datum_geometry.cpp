/*
 * Turns the finance overview's monthly buckets into an ordered list of paint steps and draws
 * nothing itself. The cumulative net of each bucket goes through one value range into points, and
 * the zero line uses that same range, so line and curve share a scale. The boundary index then
 * splits the points into a solid actual part and a faded forecast part, and places the marker and
 * the labels. Later steps paint over earlier ones, so their order in the list is part of the
 * result.
 */
#include "hub/utils/cash_datum_geometry.h"

#include <algorithm>

#include "hub/utils/cashflow_periods.h"

namespace cadix {
namespace {

struct Range {
  double lo = 0;
  double span = 1;
};

// Both ends start at 0 rather than at the first value, which keeps zero inside the range: {200,
// 500} gives lo 0 and span 500. Values that are all zero, or no values, give span 1, so yOf never
// divides by zero.
Range rangeOf(std::span<const std::int64_t> values) {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  for (const std::int64_t value : values) {
    lo = std::min(lo, value);
    hi = std::max(hi, value);
  }
  // Each end is converted before subtracting, as the difference of two distant 64-bit integers
  // could overflow.
  const double span = static_cast<double>(hi) - static_cast<double>(lo);
  return {static_cast<double>(lo), span == 0 ? 1 : span};
}

// Screen y grows downward, so larger values get a smaller y. At height 124 the bottom is 100; in a
// range of -100 to 300 the value 0 lies a quarter of the way up, at 100 - 0.25 * 78 = 80.5.
double yOf(double value, const Range& range, double height) {
  const double bottom = height - kCashDatumLabelRoom;
  return bottom - (value - range.lo) / range.span * (bottom - kCashDatumPlotTop);
}

CashDatumStep stroke(CashDatumStepKind kind, std::vector<CashDatumPoint> points, CashDatumInk ink, double width,
                     double opacity = 1, bool roundCaps = false) {
  return CashDatumStep{.kind = kind,
                       .points = std::move(points),
                       .ink = ink,
                       .opacity = opacity,
                       .width = width,
                       .roundCaps = roundCaps};
}

}  // namespace

std::vector<CashDatumPoint> cashDatumPoints(std::span<const std::int64_t> values, double width, double height) {
  const Range range = rangeOf(values);
  std::vector<CashDatumPoint> points;
  points.reserve(values.size());
  // A single value would otherwise give 0 / 0; with 1 it lands on the left inset.
  const double steps = values.size() > 1 ? static_cast<double>(values.size() - 1) : 1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    points.push_back({kCashDatumInset + static_cast<double>(i) / steps * (width - 2 * kCashDatumInset),
                      yOf(static_cast<double>(values[i]), range, height)});
  }
  return points;
}

// Matches cashDatumPoints only when given the same values and height, since the range is worked
// out again from them.
double cashDatumZeroY(std::span<const std::int64_t> values, double height) { return yOf(0, rangeOf(values), height); }

// The gap keeps labels of neighbouring months from both being drawn. For count 12, boundary 10
// gives {0, 10} with 11 dropped, and boundary 1 gives {0, 11}.
std::vector<std::size_t> cashDatumLabelIndices(std::size_t count, std::size_t boundary) {
  if (count == 0) return {};
  std::vector<std::size_t> kept{0};
  for (const std::size_t candidate : {boundary, count - 1}) {
    if (candidate > kept.back() + 1) kept.push_back(candidate);
  }
  return kept;
}

double cashDatumLabelLeft(double centreX, double textWidth, double width) {
  const double left = centreX - textWidth / 2;
  // The right limit is applied first and the left one last, so a label too wide for the box starts
  // at the left inset.
  return std::max<double>(kCashDatumInset, std::min(left, width - kCashDatumInset - textWidth));
}

std::vector<CashDatumStep> cashDatumPaintSteps(std::span<const CadixFinanceCashflowBucket> buckets,
                                               std::size_t boundary, double width, double height,
                                               const std::function<double(const std::string&)>& textWidth) {
  const std::size_t n = buckets.size();
  if (n < 2) return {};
  const std::size_t b = std::min(boundary, n - 1);
  std::vector<std::int64_t> values;
  values.reserve(n);
  for (const CadixFinanceCashflowBucket& bucket : buckets) values.push_back(bucket.cumulativeNet);
  const std::vector<CashDatumPoint> points = cashDatumPoints(values, width, height);
  const double bottom = height - kCashDatumLabelRoom;
  const double zeroY = cashDatumZeroY(values, height);

  std::vector<CashDatumStep> steps;
  steps.push_back(stroke(CashDatumStepKind::line, {{kCashDatumInset, zeroY}, {width - kCashDatumInset, zeroY}},
                         CashDatumInk::axis, 1.0));
  // Point b ends this path and also begins the forecast path, so the two meet without a gap: with
  // n = 5 and b = 2 they hold points 0..2 and 2..4.
  steps.push_back(stroke(CashDatumStepKind::path, {points.begin(), points.begin() + static_cast<std::ptrdiff_t>(b) + 1},
                         CashDatumInk::actual, 1.8, 1, true));
  if (b < n - 1) {
    steps.push_back(stroke(CashDatumStepKind::path, {points.begin() + static_cast<std::ptrdiff_t>(b), points.end()},
                           CashDatumInk::forecast, 1.8, 0.45, true));
  }
  const double markerX = points[b].x;
  steps.push_back(stroke(CashDatumStepKind::line, {{markerX, 12}, {markerX, bottom}}, CashDatumInk::marker, 1.6));
  steps.push_back(CashDatumStep{.kind = CashDatumStepKind::text,
                                .points = {{markerX + 5, 2}},
                                .ink = CashDatumInk::markerText,
                                .text = kCashDatumMarkerText});
  steps.push_back(stroke(CashDatumStepKind::dot, {points[b]}, CashDatumInk::actual, 2.6));
  steps.push_back(stroke(CashDatumStepKind::dot, {points[n - 1]}, CashDatumInk::forecast, 2.6));
  for (const std::size_t i : cashDatumLabelIndices(n, b)) {
    std::string text = cashflowPeriodLabel(buckets[i].period);
    const double left = cashDatumLabelLeft(points[i].x, textWidth(text), width);
    steps.push_back(CashDatumStep{.kind = CashDatumStepKind::text,
                                  .points = {{left, bottom + 6}},
                                  .ink = i > b ? CashDatumInk::forecast : CashDatumInk::label,
                                  .text = std::move(text)});
  }
  return steps;
}

}  // namespace cadix
