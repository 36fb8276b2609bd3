/*
 * Turns the analytics JSON map into texts, bar heights and coloured shares that the page can draw
 * without knowing the map's layout. The trend is read strictly, with errors thrown to the caller,
 * while the distribution and the single figures fall back to an empty list, 0 or "-". The fixed
 * sample series go through the same ChartBar form, so one chart widget serves all of them.
 */
#include "app/screens/analytics/analytics_figures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shared/src/utils/json_text_form.h"

namespace tessarel {
namespace {

// The entries of "monthlyTrend" with their counts; absent or null is empty.
std::vector<std::pair<const Json*, std::int64_t>> trendEntries(const Json& map) {
  std::vector<std::pair<const Json*, std::int64_t>> entries;
  const Json* trend = readArray(map, "monthlyTrend");
  if (trend == nullptr) return entries;
  for (const Json& element : *trend) {
    const Json& entry = expectObject(element, "monthlyTrend");
    // Entries are kept by address, so `map` has to outlive the returned list.
    entries.emplace_back(&entry, requireInt(entry, "assessments"));
  }
  return entries;
}

std::vector<ChartBar> scaled(const std::vector<std::pair<const char*, double>>& series, double pixelsPerUnit) {
  std::vector<ChartBar> bars;
  for (const auto& [label, value] : series) bars.push_back({label, value * pixelsPerUnit});
  return bars;
}

}  // namespace

std::string analyticsTextForm(const Json& map, const std::string& key) {
  const Json* value = findValue(map, key);
  return value ? jsonTextForm(*value) : "-";
}

std::vector<ChartBar> monthlyTrendBars(const Json& map) {
  const auto entries = trendEntries(map);
  std::int64_t largest = 0;
  for (const auto& [entry, count] : entries) largest = std::max(largest, count);
  std::vector<ChartBar> bars;
  for (const auto& [entry, count] : entries) {
    // Counts 5 and 10 give 125 and 250 px. The test on `largest` avoids dividing by zero when all
    // counts are 0.
    const double height =
        largest > 0 ? static_cast<double>(count) / static_cast<double>(largest) * kTrendChartBarArea : 0.0;
    bars.push_back({requireString(*entry, "month"), height});
  }
  return bars;
}

bool hasMonthlyTrend(const Json& map) { return !trendEntries(map).empty(); }

std::vector<ChartBar> completionTimeBars() {
  return scaled({{"Jan", 3.5}, {"Feb", 3.0}, {"Mar", 3.2}, {"Apr", 2.8}, {"May", 3.1}, {"Jun", 3.3}},
                kCompletionTimeScale);
}

std::vector<ChartBar> completionRateBars() {
  return scaled({{"Jan", 88}, {"Feb", 92}, {"Mar", 90}, {"Apr", 95}, {"May", 93}, {"Jun", 96}}, kCompletionRateScale);
}

long roundHalfAwayFromZero(double value) { return std::lround(value); }

Color damageTypeColor(const std::string& name, const AppSemanticColors& palette) {
  // Built on each call because the colours come from `palette`; a static table would keep those of
  // the first theme.
  const std::map<std::string, Color> colors{
      {"ABRASION", palette.info},
      {"IMPACT", palette.red},
      {"EXPANSION_CONTRACTION", palette.violet},
      {"MOISTURE_WATER", AppSemanticColors::kChartCyan},
      {"TEMPERATURE", palette.warning},
      {"CHEMICAL", palette.success},
      {"FIRE", palette.red},
      {"Other", palette.gray},
      {"Water Damage", AppSemanticColors::kChartCyan},
      {"Fire Damage", palette.red},
      {"Storm Damage", palette.info},
      {"Structural Damage", palette.violet},
  };
  // The match is exact and case-sensitive, so "Fire" is not "FIRE" and turns gray.
  const auto found = colors.find(name);
  return found == colors.end() ? palette.gray : found->second;
}

std::vector<DistributionEntry> distributionEntries(const Json& map, const AppSemanticColors& palette) {
  std::vector<DistributionEntry> entries;
  const Json* shares = findValue(map, "damageDistribution");
  if (shares == nullptr || !shares->is_object()) return entries;
  for (const auto& [name, share] : shares->items()) {
    const double value = share.is_number() ? share.get<double>() : 0.0;
    // Shares are rounded one by one, so the total may miss 100: 33.5 and 66.5 become 34 and 67.
    entries.push_back({name, roundHalfAwayFromZero(value), damageTypeColor(name, palette)});
  }
  return entries;
}

const platform::StateProvider<int> analyticsTabProvider =
    platform::StateProvider<int>("analyticsTabProvider", [](platform::Ref&) { return 0; });

}  // namespace tessarel
