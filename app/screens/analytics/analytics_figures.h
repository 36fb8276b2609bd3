#pragma once

#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "platform/state/state_provider.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// The analytics page's tab, 0 "Overview" to 5 "Confidence"; kept for the run, so a visit returns to it.
extern const platform::StateProvider<int> analyticsTabProvider;

inline constexpr double kTrendChartBarArea = 250.0;
inline constexpr double kCompletionTimeScale = 250.0 / 5.0;
inline constexpr double kCompletionRateScale = 150.0 / 100.0;

// One bar of a chart: its label and its height in pixels.
struct ChartBar {
  std::string label;
  double height = 0.0;

  bool operator==(const ChartBar&) const = default;
};

// One kite of the distribution chart.
struct DistributionEntry {
  std::string name;
  long percentage = 0;
  Color color;

  bool operator==(const DistributionEntry&) const = default;
};

// How a figure of the analytics map reads: a text as it is, an integer in digits, a real in its shortest form with
// at least one decimal (4.0); anything else as its JSON; a missing one as "-".
[[nodiscard]] std::string analyticsTextForm(const Json& map, const std::string& key);

// The bars of "monthlyTrend", in order, the largest 250 px high (all bars flat when every count is 0). Absent or
// null: none. A value that is no array of objects, or a count that is no integer, is a JsonTypeError; a month that
// is no text too (the caller fails only the chart then).
[[nodiscard]] std::vector<ChartBar> monthlyTrendBars(const Json& map);
// Whether "monthlyTrend" has entries whose counts are all integers; throws as monthlyTrendBars for a malformed one,
// without reading the months.
[[nodiscard]] bool hasMonthlyTrend(const Json& map);

// The fixed sample series of the page.
[[nodiscard]] std::vector<ChartBar> completionTimeBars();
[[nodiscard]] std::vector<ChartBar> completionRateBars();

// `value` rounded to the nearest integer, halves away from zero.
[[nodiscard]] long roundHalfAwayFromZero(double value);

// The colour of a damage type's kite; gray for a name the table does not know.
[[nodiscard]] Color damageTypeColor(const std::string& name, const AppSemanticColors& palette);
// The entries of "damageDistribution" in map order; absent or no object: none; a share that is no number counts 0.
[[nodiscard]] std::vector<DistributionEntry> distributionEntries(const Json& map, const AppSemanticColors& palette);

}  // namespace tessarel
