/*
 * Checks the money texts, tiles and chip of the cost strip as plain values. Amounts are integers
 * in minor units, divided by a display scale before they are shortened. The tiles come back in a
 * fixed order, current cost, cost to complete, committed and forecast final, and the tests pick
 * them by index.
 */
#include "hub/features/project_hub/overview/cost_strip_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "hub/models/cadix_finance_records.h"

namespace cadix::cost_strip_texts_test {
namespace {

// The four amounts share one type, so a swapped pair would still compile: the order is actual,
// etc, committed, eac. Symbol and scale keep their defaults.
CadixFinanceMoneyState state(std::int64_t actual, std::int64_t etc, std::int64_t committed, std::int64_t eac) {
  CadixFinanceMoneyState money;
  money.actual = actual;
  money.etc = etc;
  money.committed = committed;
  money.eac = eac;
  return money;
}

// The unit is chosen before rounding, which is why 999.5 units read "$1000" and not "$1k", and
// 999,600 units read "$1000k" and not "$1.00m". Units and thousands round to whole numbers with
// halves away from zero, so -2,500 units give -3k; millions keep two decimals.
TEST(CostStripTextsTest, AmountsReadInUnitsThousandsOrMillionsWithTheSymbolBeforeTheMinus) {
  const struct {
    const char* why;
    std::int64_t amount;
    std::int64_t scale;
    const char* text;
  } cases[] = {
      {"units round halves away", 99'950, 100, "$1000"},
      {"999.49 units", 99'949, 100, "$999"},
      {"a thousand exactly", 100'000, 100, "$1k"},
      {"999,600 units", 99'960'000, 100, "$1000k"},
      {"-2,500 units", -250'000, 100, "$-3k"},
      {"-2,499 units", -249'900, 100, "$-2k"},
      {"400,000 units", 40'000'000, 100, "$400k"},
      {"1,234,567 units", 123'456'700, 100, "$1.23m"},
      {"1.25 million", 125'000'000, 100, "$1.25m"},
      {"minus a million", -100'000'000, 100, "$-1.00m"},
      {"zero", 0, 100, "$0"},
      {"negative half a unit", -50, 100, "$-1"},
      {"a scale of 0 reads 100", 250'000, 0, "$3k"},
      {"whole units", 2'500, 1, "$3k"},
      {"largest amount", INT64_MAX, 1, "$9223372036854.78m"},
  };
  for (const auto& c : cases) {
    CadixFinanceMoneyState money;
    money.displayScale = c.scale;
    EXPECT_EQ(costMoneyText(money, c.amount), c.text) << c.why;
  }
  CadixFinanceMoneyState euros;
  euros.currencySymbol = "€";
  // With the scale left at its default this is -1,234.56 units, which rounds to -1k.
  EXPECT_EQ(costMoneyText(euros, -123'456), "€-1k");
}

// Each fraction is the tile's amount over the contract sum and is not capped here: 125,000,000 /
// 100,000,000 gives 1.25. The overrun is the difference, 25,000,000 cents or $250k.
TEST(CostStripTextsTest, AnOverrunReadsAgainstTheContractSumInEveryTile) {
  const auto tiles = costStripTiles(state(40'000'000, 85'000'000, 60'000'000, 125'000'000), 100'000'000);
  EXPECT_EQ(tiles[0],
            (CostTile{.label = "CURRENT COST", .value = "$400k", .detail = "40% of contract sum", .fraction = 0.4}));
  EXPECT_EQ(tiles[1], (CostTile{.label = "COST TO COMPLETE",
                                .value = "$850k",
                                .detail = "Remaining forecast cost",
                                .forecast = true,
                                .fraction = 0.85}));
  EXPECT_EQ(
      tiles[2],
      (CostTile{.label = "COMMITTED", .value = "$600k", .detail = "Accepted orders and commitments", .fraction = 0.6}));
  EXPECT_EQ(tiles[3], (CostTile{.label = "FORECAST FINAL",
                                .value = "$1.25m",
                                .detail = "$250k over",
                                .alert = true,
                                .forecast = true,
                                .fraction = 1.25}));
  // The chip needs only the forecast and the contract sum, so the other amounts can be 0.
  EXPECT_EQ(costStripChip(state(0, 0, 0, 125'000'000), 100'000'000), (CostChipLook{"+$250k", CadixChipVariant::bad}));
}

// Over or under is decided on the exact amounts, not on the rounded text: one cent over still
// turns the chip bad and raises the alert although it reads "$0". A contract sum of zero or less
// counts as not set, which removes the chip.
TEST(CostStripTextsTest, TheChipAndTheForecastDetailFollowTheForecastAgainstTheContract) {
  const struct {
    const char* why;
    std::int64_t eac;
    std::optional<std::int64_t> contract;
    std::optional<CostChipLook> chip;
    const char* finalDetail;
    bool alert;
  } cases[] = {
      {"on contract", 100'000'000, 100'000'000, CostChipLook{"ON CONTRACT", CadixChipVariant::ok}, "$0 on contract",
       false},
      {"one cent over", 100'000'001, 100'000'000, CostChipLook{"+$0", CadixChipVariant::bad}, "$0 over", true},
      {"under", 99'000'000, 100'000'000, CostChipLook{"-$10k", CadixChipVariant::ok}, "$10k under", false},
      {"no contract sum", 125'000'000, std::nullopt, std::nullopt, "No contract sum set", false},
      {"a zero contract sum", 125'000'000, 0, std::nullopt, "No contract sum set", false},
      {"a negative contract sum", 125'000'000, -5, std::nullopt, "No contract sum set", false},
  };
  for (const auto& c : cases) {
    const auto money = state(40'000'000, 0, 0, c.eac);
    EXPECT_EQ(costStripChip(money, c.contract), c.chip) << c.why;
    const auto tiles = costStripTiles(money, c.contract);
    EXPECT_EQ(tiles[3].detail, c.finalDetail) << c.why;
    EXPECT_EQ(tiles[3].alert, c.alert) << c.why;
    // The same rule as in the code under test: a missing, zero or negative sum is not set.
    const bool set = c.contract.value_or(0) > 0;
    EXPECT_EQ(tiles[0].detail, set ? "40% of contract sum" : "No contract sum set") << c.why;
    // Without a contract sum there is nothing to divide by, so none of the tiles may carry a
    // fraction.
    for (const auto& tile : tiles) EXPECT_EQ(tile.fraction.has_value(), set) << c.why << ": " << tile.label;
  }
}

// Against a contract of 100,000,000 the first case is 1000 % and is held at 999, and -5 % is held
// at 0. The half is tested from both sides: 500,000 is 0.5 % and gives 1, while 499,999 gives 0.
TEST(CostStripTextsTest, ThePercentOfContractRoundsHalvesAwayAndStaysWithin0To999) {
  const struct {
    std::int64_t actual;
    const char* detail;
  } cases[] = {
      {1'000'000'000, "999% of contract sum"},  // ten times the contract
      {999'000'000, "999% of contract sum"},   {-5'000'000, "0% of contract sum"},
      {500'000, "1% of contract sum"},  // 0.5 %
      {499'999, "0% of contract sum"},         {12'345'678, "12% of contract sum"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(costStripTiles(state(c.actual, 0, 0, 0), 100'000'000)[0].detail, c.detail) << c.actual;
  }
}

}  // namespace
}  // namespace cadix::cost_strip_texts_test
