/*
 * Checks how cash buckets keyed by year and month are named, split at the current month and summed
 * over a window. A moment is first turned into a local month key, and the boundary and the windows
 * are then judged against that month. The time zone is therefore part of the input, and the
 * fixture sets it before each test body runs.
 */
#include "hub/utils/cashflow_periods.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace cadix {
namespace {

using tessarel::DateTime;

// Auckland, where the first hour of May is still April in UTC, so the month is read in local time.
class CashflowPeriodsTest : public testing::Test {
 protected:
  CashflowPeriodsTest() { setenv("TZ", "Pacific/Auckland", 1); }

  // Each month has its own amounts, 100 and 10 times its number, so a wrong month shows up in a
  // sum: April to June give 1500 in and 150 out.
  static std::vector<CadixFinanceCashflowBucket> year2026() {
    std::vector<CadixFinanceCashflowBucket> buckets;
    for (int month = 1; month <= 12; ++month) {
      buckets.push_back({.period = cashflowPeriodKey(2026, month), .inflow = month * 100, .outflow = month * 10});
    }
    return buckets;
  }

  // Member initialisers run before the constructor body sets TZ, so this is given in UTC fields.
  // It is 01:30 on 1 May in Auckland.
  const DateTime may_ = DateTime::utc(2026, 4, 30, 13, 30);
};

TEST_F(CashflowPeriodsTest, KeysAreTheLocalYearAndTwoDigitMonth) {
  EXPECT_EQ(cashflowPeriodKey(may_), "2026-05");
  EXPECT_EQ(cashflowPeriodKey(DateTime::local(2026, 3, 9)), "2026-03");
  EXPECT_EQ(cashflowPeriodKey(2026, 11), "2026-11");
}

// The year is a plain remainder without padding, so 2005 gives 5 and 2000 gives 0. A month outside
// 1 to 12, a missing part or a third part returns the key as it came.
TEST_F(CashflowPeriodsTest, LabelsAreTheMonthAndTheYearModuloAHundredAndOtherTextComesBackUnchanged) {
  const struct {
    const char* key;
    const char* label;
  } cases[] = {
      {"2026-01", "Jan 26"},
      {"2005-03", "Mar 5"},
      {"2026-1", "Jan 26"},
      {"2000-12", "Dec 0"},
      {"2026-13", "2026-13"},
      {"abc", "abc"},
      {"2026-01-05", "2026-01-05"},
      {"2026-00", "2026-00"},
      {"2026-", "2026-"},
      {"-05", "-05"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cashflowPeriodLabel(c.key), c.label) << c.key;
}

TEST_F(CashflowPeriodsTest, TheBoundaryIsTheLastBucketNotAfterTheCurrentMonth) {
  const std::vector<CadixFinanceCashflowBucket> buckets = year2026();
  EXPECT_EQ(cashflowBoundaryIndex(buckets, may_), 4u);
  EXPECT_EQ(cashflowBoundaryIndex(buckets, DateTime::local(2025, 6, 1)), 0u) << "all later";
  EXPECT_EQ(cashflowBoundaryIndex(buckets, DateTime::local(2027, 2, 1)), 11u) << "all earlier";
  // An empty list also gives 0, so a caller must check for buckets before using the index.
  EXPECT_EQ(cashflowBoundaryIndex({}, may_), 0u);
  std::vector<CadixFinanceCashflowBucket> shuffled = {
      {.period = "2026-04"}, {.period = "2026-09"}, {.period = "2026-02"}};
  EXPECT_EQ(cashflowBoundaryIndex(shuffled, may_), 2u) << "out of order: the last such bucket in list order";
}

TEST_F(CashflowPeriodsTest, EachWindowSumsItsMonthsAndSaysWhetherItReachesIntoTheForecast) {
  const std::vector<CadixFinanceCashflowBucket> buckets = year2026();
  const struct {
    OverviewCashWindow window;
    CashWindowTrio trio;
  } cases[] = {
      {OverviewCashWindow::thisMonth, {"This month \u2014 May 26", 500, 50, false}},
      {OverviewCashWindow::thisQuarter, {"This quarter \u2014 Q2", 400 + 500 + 600, 40 + 50 + 60, true}},
      {OverviewCashWindow::yearToDate, {"Year to date", 100 + 200 + 300 + 400 + 500, 10 + 20 + 30 + 40 + 50, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(overviewCashWindowLabel(c.window)));
    EXPECT_EQ(cashWindowTrio(buckets, c.window, may_), c.trio);
  }
  EXPECT_EQ(cashWindowTrio(buckets, OverviewCashWindow::thisQuarter, DateTime::local(2026, 12, 20))->label,
            "This quarter \u2014 Q4");
  // No buckets at all gives no result, while buckets without a matching month give a result with
  // zero sums.
  EXPECT_FALSE(cashWindowTrio({}, OverviewCashWindow::thisMonth, may_));
  EXPECT_EQ(cashWindowTrio(buckets, OverviewCashWindow::thisMonth, DateTime::local(2030, 1, 1)),
            (CashWindowTrio{"This month \u2014 Jan 30", 0, 0, false}));
}

}  // namespace
}  // namespace cadix
