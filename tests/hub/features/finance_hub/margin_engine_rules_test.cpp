/*
 * Runs the margin panel's pure rules on hand-built money states and forecasts: the leak-test chip,
 * the contingency, the unallocated row, the forecast readouts and the choice of forecast method.
 * Most cases sit on a boundary, because the chip and tone change there. Money is in cents.
 */
#include "hub/features/finance_hub/projects/margin_engine_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace cadix {
namespace {

using Method = CadixFinanceForecastMethod;

CadixFinanceMoneyState moneyOf(std::int64_t budget, std::int64_t variance) {
  CadixFinanceMoneyState money;
  money.budget = budget;
  money.variance = variance;
  return money;
}

TEST(MarginEngineRulesTest, TheLeakTestReadsTheVarianceAgainstTheBudget) {
  struct Case {
    const char* what;
    CadixFinanceMoneyState money;
    const char* label;
    CadixChipVariant variant;
  };
  // The chip depends on variance divided by budget. 2000 of 100000 is exactly 2 % and still THIN,
  // 2001 is TIGHT, and anything below zero is LEAKING. A budget of 0 is decided first, so a
  // variance of -500 gives NO BASELINE and not LEAKING.
  const Case cases[] = {
      {"no budget, whatever the variance", moneyOf(0, -500), "NO BASELINE", CadixChipVariant::mute},
      {"exactly 2 %", moneyOf(100000, 2000), "THIN", CadixChipVariant::warn},
      {"just above 2 %", moneyOf(100000, 2001), "TIGHT", CadixChipVariant::ok},
      {"nothing to spare", moneyOf(100000, 0), "THIN", CadixChipVariant::warn},
      {"a cent over", moneyOf(100000, -1), "LEAKING", CadixChipVariant::bad},
  };
  for (const Case& c : cases) {
    const LeakTestChip chip = leakTestChip(c.money);
    EXPECT_EQ(chip.label, c.label) << c.what;
    EXPECT_EQ(chip.variant, c.variant) << c.what;
  }
}

TEST(MarginEngineRulesTest, ContingencyIsTheBudgetNotGivenToACostType) {
  CadixFinanceMoneyState money = moneyOf(100000000, 0);
  money.costTypeRollup = {{.budget = 60000000}, {.budget = 30000000}};
  money.costTypeUnallocated.budget = 5000000;
  // 100000000 less the two cost types, 60000000 and 30000000, leaves 10000000. The unallocated
  // 5000000 is not subtracted.
  EXPECT_EQ(projectContingency(money), 10000000);
  money.costTypeRollup.push_back({.budget = 10000000});
  EXPECT_EQ(projectContingency(money), 0);
  // The row depends on the unallocated figures and not on the contingency, which is 0 by now.
  // Either a budget or an actual is enough to show it.
  EXPECT_TRUE(showsUnallocatedRow(money));
  EXPECT_FALSE(showsUnallocatedRow(moneyOf(5, 0)));
  CadixFinanceMoneyState actualOnly = moneyOf(0, 0);
  actualOnly.costTypeUnallocated.actual = 500;
  EXPECT_TRUE(showsUnallocatedRow(actualOnly));
}

TEST(MarginEngineRulesTest, ReadoutsShowADashInTheirCalmColourWithoutAnIndex) {
  CadixFinanceForecast forecast;
  forecast.grossMargin = 0.1234;
  forecast.eac = 177900000;
  forecast.varianceAtCompletion = -250000;
  // Readouts are addressed by position, so their order is part of what is checked. Neither index
  // flag is set yet, hence the dashes in positions 1 and 2.
  const auto readouts = forecastReadouts(forecast, moneyOf(1, 0));
  EXPECT_EQ(readouts[0].value, "12.3%");
  EXPECT_EQ(readouts[1].label, "CPI");
  EXPECT_EQ(readouts[1].value, "\u2014");
  EXPECT_EQ(readouts[1].tone, ReadoutTone::emerald);
  EXPECT_EQ(readouts[2].value, "\u2014");
  EXPECT_EQ(readouts[2].tone, ReadoutTone::onSurface);
  EXPECT_EQ(readouts[3].value, "$1,779,000");
  EXPECT_EQ(readouts[3].tone, ReadoutTone::blue);
  EXPECT_EQ(readouts[4].tone, ReadoutTone::error);

  // The flags, not the values, decide whether an index is shown.
  forecast.hasCpi = true;
  forecast.cpi = 0.955;
  forecast.hasSpi = true;
  forecast.spi = 0.5;
  const auto behind = forecastReadouts(forecast, moneyOf(1, 0));
  // 0.955 is held as a double slightly below that figure, so two decimals give 0.95 and not 0.96.
  // Below 1 the two indexes differ in tone: error for the first, amber for the second.
  EXPECT_EQ(behind[1].value, "0.95");
  EXPECT_EQ(behind[1].tone, ReadoutTone::error);
  EXPECT_EQ(behind[2].tone, ReadoutTone::amber);
}

TEST(MarginEngineRulesTest, ChoosingAMethodSendsOnlyANewNonManualOne) {
  struct Case {
    const char* what;
    int index;
    bool saving;
    std::optional<Method> saved;
    std::optional<Method> pending;
    bool send;
  };
  // Valid indexes run from 0 to 4. Manual, at 4, becomes pending without being sent; index 2 is
  // both pending and sent. Choosing the saved method, choosing during a save or passing an index
  // outside the range leaves nothing pending.
  const Case cases[] = {
      {"manual waits for its figure", 4, false, Method::hybrid, Method::manual, false},
      {"a new method", 2, false, Method::hybrid, Method::performance, true},
      {"the saved method", 0, false, Method::hybrid, std::nullopt, false},
      {"while saving", 2, true, Method::hybrid, std::nullopt, false},
      {"out of range", 5, false, Method::hybrid, std::nullopt, false},
      {"below range", -1, false, Method::hybrid, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const ForecastMethodChoice choice = chooseForecastMethod(c.index, c.saving, c.saved);
    EXPECT_EQ(choice.pending, c.pending) << c.what;
    EXPECT_EQ(choice.send, c.send) << c.what;
  }
  // The reverse lookup must agree with the order used for choosing, because the same index also
  // picks the short label.
  EXPECT_EQ(forecastMethodIndex(Method::costSchedule), 3);
  EXPECT_STREQ(forecastMethodShortLabels()[forecastMethodIndex(Method::hybrid)], "Hybrid");
}

}  // namespace
}  // namespace cadix
