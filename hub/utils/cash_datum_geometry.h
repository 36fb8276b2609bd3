#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"

// What the cash line draws, worked out without a toolkit: the painter of the finance overview runs the steps in
// order with Cairo, and tests and the benchmark read them as they are.
namespace cadix {

struct CashDatumPoint {
  double x = 0;
  double y = 0;

  friend bool operator==(const CashDatumPoint&, const CashDatumPoint&) = default;
};

// The painter's colours, by role; the painter maps them to the theme's.
enum class CashDatumInk { axis, actual, forecast, marker, markerText, label };

enum class CashDatumStepKind { line, path, text, dot };

// One paint call: a line or path stroked through `points`, a dot filled at `points[0]`, or a text with its top-left
// corner at `points[0]`.
struct CashDatumStep {
  CashDatumStepKind kind = CashDatumStepKind::line;
  std::vector<CashDatumPoint> points;
  CashDatumInk ink = CashDatumInk::axis;
  double opacity = 1;
  // Stroke width, or the dot's radius.
  double width = 0;
  bool roundCaps = false;
  std::string text;
};

inline constexpr int kCashDatumPlotTop = 22;
inline constexpr int kCashDatumLabelRoom = 24;
inline constexpr int kCashDatumInset = 6;
inline constexpr const char* kCashDatumMarkerText = "FORECAST FROM HERE";

// The point of each value in a `width` × `height` box: the range always holds zero, the smallest value lies on the
// bottom of the plot area (height − 24) and the largest on y = 22.
[[nodiscard]] std::vector<CashDatumPoint> cashDatumPoints(std::span<const std::int64_t> values, double width,
                                                          double height);
// The y of the value 0 for those values.
[[nodiscard]] double cashDatumZeroY(std::span<const std::int64_t> values, double height);

// Of 0, b and n − 1 in that order, those more than 1 above the last kept one.
[[nodiscard]] std::vector<std::size_t> cashDatumLabelIndices(std::size_t count, std::size_t boundary);

// The left edge of a label `textWidth` wide centred on `centreX`, kept 6 inside both edges (at 6 when wider).
[[nodiscard]] double cashDatumLabelLeft(double centreX, double textWidth, double width);

// Every paint step in order: zero line, actual path, forecast path (only when b < n − 1), marker line, marker text,
// the two dots, the labels. `textWidth` measures a label in the axis label style. Empty for fewer than two buckets;
// the boundary is clamped to 0..n − 1.
[[nodiscard]] std::vector<CashDatumStep> cashDatumPaintSteps(
    std::span<const CadixFinanceCashflowBucket> buckets, std::size_t boundary, double width, double height,
    const std::function<double(const std::string&)>& textWidth);

}  // namespace cadix
