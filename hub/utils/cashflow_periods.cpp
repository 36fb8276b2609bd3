/*
 * Treats a month as a text key, so finding the last actual month and summing a window both come
 * down to comparing strings. The current time is first turned into a local year and month, then
 * into a key, and bucket periods are tested against that key. Labels are derived from keys as
 * well, which keeps one format behind all the functions here.
 */
#include "hub/utils/cashflow_periods.h"

#include <cstdio>

#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

struct YearMonth {
  int year = 1970;
  int month = 1;
};

// A date without local fields falls back to January 1970, so callers still get a well-formed key.
YearMonth localYearMonth(const tessarel::DateTime& date) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(date);
  if (!fields) return {};
  return {fields->year, fields->month};
}

}  // namespace

std::string cashflowPeriodKey(int year, int month) {
  char text[32];
  // The zero-padded month is what makes text order follow the calendar: "2026-09" sorts before
  // "2026-10", while "2026-9" would not.
  std::snprintf(text, sizeof text, "%d-%02d", year, month);
  return text;
}

std::string cashflowPeriodKey(const tessarel::DateTime& date) {
  const YearMonth at = localYearMonth(date);
  return cashflowPeriodKey(at.year, at.month);
}

std::string cashflowPeriodLabel(std::string_view key) {
  const std::size_t dash = key.find('-');
  // A second dash rules the key out, so a full date such as "2026-03-01" comes back unchanged.
  if (dash == std::string_view::npos || key.find('-', dash + 1) != std::string_view::npos) return std::string(key);
  const std::optional<std::int64_t> year = tessarel::parseDecimalInt(key.substr(0, dash));
  const std::optional<std::int64_t> month = tessarel::parseDecimalInt(key.substr(dash + 1));
  if (!year || !month || *month < 1 || *month > 12) return std::string(key);
  return std::string(tessarel::shortMonthName(static_cast<int>(*month))) + " " + std::to_string(*year % 100);
}

std::size_t cashflowBoundaryIndex(std::span<const CadixFinanceCashflowBucket> buckets, const tessarel::DateTime& now) {
  const std::string current = cashflowPeriodKey(now);
  std::size_t boundary = 0;
  for (std::size_t i = 0; i < buckets.size(); ++i) {
    // The scan doesn't stop at the first later month, so in an unsorted list the last match still
    // wins.
    if (buckets[i].period <= current) boundary = i;
  }
  return boundary;
}

std::string_view overviewCashWindowLabel(OverviewCashWindow window) {
  switch (window) {
    case OverviewCashWindow::thisMonth:
      return "This month";
    case OverviewCashWindow::thisQuarter:
      return "This quarter";
    case OverviewCashWindow::yearToDate:
      return "Year to date";
  }
  return "This month";
}

std::optional<CashWindowTrio> cashWindowTrio(std::span<const CadixFinanceCashflowBucket> buckets,
                                             OverviewCashWindow window, const tessarel::DateTime& now) {
  // Only an empty list gives none; buckets that all lie outside the window give a labelled trio
  // with zero sums.
  if (buckets.empty()) return std::nullopt;
  const YearMonth at = localYearMonth(now);
  const std::string current = cashflowPeriodKey(at.year, at.month);
  CashWindowTrio trio;
  // Both bounds start at the current month and each window moves only the ones it needs. Just the
  // quarter can reach past the current month, so only there can includesForecast become true.
  std::string first = current;
  std::string last = current;
  switch (window) {
    case OverviewCashWindow::thisMonth:
      trio.label = "This month \u2014 " + cashflowPeriodLabel(current);
      break;
    case OverviewCashWindow::thisQuarter: {
      // May gives (5 - 1) / 3 = 1, hence months 4 to 6 and the label Q2.
      const int quarter = (at.month - 1) / 3;
      first = cashflowPeriodKey(at.year, 3 * quarter + 1);
      last = cashflowPeriodKey(at.year, 3 * quarter + 3);
      trio.label = "This quarter \u2014 Q" + std::to_string(quarter + 1);
      break;
    }
    case OverviewCashWindow::yearToDate:
      first = cashflowPeriodKey(at.year, 1);
      trio.label = "Year to date";
      break;
  }
  for (const CadixFinanceCashflowBucket& bucket : buckets) {
    if (bucket.period < first || bucket.period > last) continue;
    trio.inflow += bucket.inflow;
    trio.outflow += bucket.outflow;
    if (bucket.period > current) trio.includesForecast = true;
  }
  return trio;
}

}  // namespace cadix
