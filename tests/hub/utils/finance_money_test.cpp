/*
 * Checks the rounding, signs and limits of money, percentages, bar lengths, line amounts and
 * quantities as they are shown to a user. Amounts are integers in small units, and a scale says
 * how many of them make one whole unit. The tables concentrate on halves, signed zeros, NaN and
 * the ends of the 64-bit range, where plain floating-point or signed arithmetic would give another
 * answer.
 */
#include "hub/utils/finance_money.h"

#include "hub/utils/quantity_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace cadix {
namespace {

// With scale 100, 123456 is 1234.56 and shows as 1,235. The most negative amount has no positive
// counterpart in 64 signed bits, so its magnitude cannot be had by simply negating it.
TEST(FinanceMoneyTest, ExactMoneyRoundsWholeUnitsHalfAwayFromZeroWithTheMinusSignBeforeTheSymbol) {
  const struct {
    const char* label;
    std::int64_t amount;
    std::int64_t scale;
    const char* symbol;
    const char* shown;
  } cases[] = {
      {"a negative half rounds away from zero", -50, 100, "$", "\u2212$1"},
      {"just under a half", 49, 100, "$", "$0"},
      {"exactly a half", 50, 100, "$", "$1"},
      {"nothing", 0, 100, "$", "$0"},
      {"grouped", 123456, 100, "$", "$1,235"},
      {"grouped and negative", -123456, 100, "$", "\u2212$1,235"},
      {"scale 0 reads as 100", 123456789, 0, "NZ$", "NZ$1,234,568"},
      {"a negative scale reads as 100", 250, -3, "$", "$3"},
      {"scale 1000", 5000, 1000, "$", "$5"},
      {"scale 1 keeps every unit", 1234, 1, "\u20AC", "\u20AC1,234"},
      {"the most negative amount", INT64_MIN, 1, "$", "\u2212$9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(cadixMoneyExact(c.amount, c.scale, c.symbol), c.shown) << c.label;
}

// The sign follows the fraction before rounding: -0.0004 is -0.04% and keeps its minus although
// the digits read 0.0. Negative zero and NaN both count as plain zero.
TEST(FinanceMoneyTest, SignedPercentagesCarryPlusFromZeroUpAndNeverShowMinusZeroForZero) {
  const struct {
    double fraction;
    const char* shown;
  } cases[] = {
      {0.1234, "+12.3%"}, {-0.05, "\u22125.0%"},   {0, "+0.0%"},       {-0.0, "+0.0%"}, {-0.0004, "\u22120.0%"},
      {0.5, "+50.0%"},    {std::nan(""), "+0.0%"}, {0.00125, "+0.1%"},
  };
  for (const auto& c : cases) EXPECT_EQ(cadixSignedPct(c.fraction), c.shown) << c.fraction;
}

TEST(FinanceMoneyTest, TheMarginUsesAHyphenMinusAndOneDecimal) {
  EXPECT_EQ(financeMarginText(0.1834), "18.3%");
  EXPECT_EQ(financeMarginText(0.183), "18.3%");
  EXPECT_EQ(financeMarginText(-0.05), "-5.0%");
  // Unlike the signed percentage, a margin that rounds to zero loses its minus.
  EXPECT_EQ(financeMarginText(-0.0001), "0.0%");
}

// The scale is shared by both amounts of all pairs, so -900 sets it to 900. A scale of 0 gives
// empty bars instead of a division by zero, and a bar never exceeds its full length.
TEST(FinanceMoneyTest, TheBarScaleIsTheLargestAbsoluteAmountAndEmptyBarsFollowFromAScaleBelowOne) {
  EXPECT_EQ(categoryBarScale({}), 0);
  const std::vector<std::pair<std::int64_t, std::int64_t>> pairs = {{100, 150}, {-900, 20}, {0, 500}};
  EXPECT_EQ(categoryBarScale(pairs), 900);
  EXPECT_EQ(categoryBarFraction(500, 0), 0);
  EXPECT_EQ(categoryBarFraction(450, 900), 0.5);
  EXPECT_EQ(categoryBarFraction(-450, 900), 0.5);
  EXPECT_EQ(categoryBarFraction(2000, 900), 1);
}

TEST(FinanceMoneyTest, TheVarianceColumnReadsNoQuoteWithoutOneAndTheActualBarIsRedOnlyOverAQuote) {
  const struct {
    const char* label;
    std::int64_t quote;
    std::int64_t actual;
    const char* text;
    bool red;
    std::optional<bool> over;  // none: no variance
  } cases[] = {
      {"no quote", 0, 500000, "no quote", false, std::nullopt},
      {"half over", 100, 150, "+50.0% vs quote", true, true},
      {"on the quote", 100, 100, "+0.0% vs quote", false, false},
      {"under", 200, 150, "\u221225.0% vs quote", false, false},
      {"negative quote", -100, 150, "no quote", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Argument order differs between these helpers: the variance functions take the actual first,
    // the next one takes the quote first. Both are 64-bit integers, so a swap compiles silently.
    EXPECT_EQ(categoryVarianceText(c.actual, c.quote), c.text);
    EXPECT_EQ(categoryActualOverQuote(c.quote, c.actual), c.red);
    const std::optional<double> variance = categoryVariance(c.actual, c.quote);
    // This must stop the test on a mismatch, because the block below reads the expected value
    // without checking it.
    ASSERT_EQ(variance.has_value(), c.over.has_value());
    if (variance) {
      EXPECT_EQ(*variance > 0, *c.over);
    }
  }
}

// The double nearest 2.675 lies slightly below it, so multiplying in floating point can lose the
// half cent. Taken from its decimal form, 2.675 times 100 is 267.5 and rounds to 268. Results
// beyond 64 bits stop at the limits.
TEST(FinanceMoneyTest, ALineAmountMultipliesTheQuantitysDecimalFormInIntegersAndRoundsOnce) {
  const struct {
    const char* label;
    double quantity;
    std::int64_t unitPriceCents;
    std::int64_t cents;
  } cases[] = {
      {"whole quantity", 3, 333, 999},
      {"a half cent rounds away from zero", 0.5, 3, 2},
      {"a negative half cent rounds away from zero", -0.5, 3, -2},
      {"a credit price", 0.5, -3, -2},
      {"2.675 is read as written, not as its binary neighbour", 2.675, 100, 268},
      {"1.005 as written", 1.005, 100, 101},
      {"just under a half", 0.49, 1, 0},
      {"a large exponent form", 1.5e-7, 1000000000, 150},
      {"nothing ordered", 0, 500, 0},
      {"not a number", std::nan(""), 500, 0},
      {"too large holds at the limit", 1e30, 100, INT64_MAX},
      {"too large and negative holds at the limit", -1e30, 100, INT64_MIN},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(cadixLineAmountCents(row.quantity, row.unitPriceCents), row.cents) << row.label;
  }
}

// A whole number drops its decimals whatever count is asked for, so 3.0 with two gives 3, while
// 2.5 with two keeps the padding zero.
TEST(FinanceMoneyTest, AQuantityIsWholeWithoutAPointOrRoundedToItsDecimals) {
  const std::tuple<double, int, const char*> cases[] = {
      {3, 1, "3"},           {5.5, 1, "5.5"},  {0, 1, "0"},        {-2, 1, "-2"}, {2.26, 1, "2.3"},
      {0.1 + 0.2, 1, "0.3"}, {2.5, 2, "2.50"}, {1.333, 2, "1.33"}, {3.0, 2, "3"},
  };
  for (const auto& [quantity, decimals, text] : cases) EXPECT_EQ(formatQuantity(quantity, decimals), text) << text;
}

}  // namespace
}  // namespace cadix
