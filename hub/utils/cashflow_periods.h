#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hub/models/cadix_finance_analysis.h"
#include "shared/src/utils/date_time.h"

// The monthly cash buckets of the finance overview: their period keys and labels, the last actual month and the
// totals of a window. Period keys are "YYYY-MM" and compare as text, which follows the calendar for four-digit years.
namespace cadix {

// "2026-03": the year, "-" and the two-digit month of `date` in local time.
[[nodiscard]] std::string cashflowPeriodKey(const tessarel::DateTime& date);
[[nodiscard]] std::string cashflowPeriodKey(int year, int month);

// "Jan 26" for "2026-01", "Mar 5" for "2005-03"; any key that is not a year and a month 1..12 comes back as it is.
[[nodiscard]] std::string cashflowPeriodLabel(std::string_view key);

// The index of the last bucket, in list order, whose period is not after the month of `now`; 0 for none.
[[nodiscard]] std::size_t cashflowBoundaryIndex(std::span<const CadixFinanceCashflowBucket> buckets,
                                                const tessarel::DateTime& now);

enum class OverviewCashWindow { thisMonth, thisQuarter, yearToDate };
inline constexpr OverviewCashWindow kOverviewCashWindows[] = {
    OverviewCashWindow::thisMonth, OverviewCashWindow::thisQuarter, OverviewCashWindow::yearToDate};

// "This month", "This quarter", "Year to date".
[[nodiscard]] std::string_view overviewCashWindowLabel(OverviewCashWindow window);

struct CashWindowTrio {
  std::string label;
  std::int64_t inflow = 0;
  std::int64_t outflow = 0;
  // A month after the current one was summed.
  bool includesForecast = false;

  friend bool operator==(const CashWindowTrio&, const CashWindowTrio&) = default;
};

// The inflow and outflow summed over the window's months (both ends inclusive), with its label ("This month — May
// 26", "This quarter — Q2", "Year to date"); none without buckets.
[[nodiscard]] std::optional<CashWindowTrio> cashWindowTrio(std::span<const CadixFinanceCashflowBucket> buckets,
                                                           OverviewCashWindow window, const tessarel::DateTime& now);

}  // namespace cadix
