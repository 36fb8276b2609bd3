/*
 * Checks money held as whole cents: formatting, two ways of parsing typed text, and the choice of
 * currency. One parser cuts extra decimals and the other rounds them, so callers must pick the
 * right one. Both return none for text they can't read or that doesn't fit in 64 bits.
 */
#include "shared/src/models/money.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment.h"
#include "shared/src/models/currency_format.h"
#include "shared/src/models/user.h"

namespace tessarel::money_test {
namespace {

// The minus goes after the symbol, and an absent or unknown code falls back to the dollar sign.
// INT64_MIN has no positive counterpart in 64 bits, so simply negating it before printing would
// overflow.
TEST(MoneyTest, AmountsAreWrittenWithTheSymbolGroupedUnitsAndTwoDecimals) {
  const struct {
    std::int64_t cents;
    std::optional<std::string_view> code;
    const char* text;
  } cases[] = {
      {123456, std::nullopt, "$1,234.56"},
      {5, std::nullopt, "$0.05"},
      {-5, std::nullopt, "$-0.05"},
      {100000000, std::nullopt, "$1,000,000.00"},
      {99999, "", "$999.99"},
      {123456, "eur", "€1,234.56"},
      {100, "zzz", "$1.00"},
      {INT64_MIN, std::nullopt, "$-92,233,720,368,547,758.08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::format(c.cents, c.code), c.text) << c.cents;
  }
}

// 12345678 cents are 123,456.78 units, shown as 123.5K. Below a thousand units the full form is
// kept.
TEST(MoneyTest, LargeAmountsHaveACompactForm) {
  EXPECT_EQ(Money::formatCompact(150000000), "$1.5M");
  EXPECT_EQ(Money::formatCompact(12345678), "$123.5K");
  EXPECT_EQ(Money::formatCompact(99999), "$999.99");
  EXPECT_EQ(Money::formatCompact(-250000000, "gbp"), "£-2.5M");
}

// 1.239 gives 123 because the third decimal is dropped. The minus may follow the symbol but not
// precede it. The last two rows sit one cent past the limit and exactly on it.
TEST(MoneyTest, TypedAmountsParseToCentsWithoutRounding) {
  const struct {
    const char* text;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"$1,234.5", 123450},
      {".5", 50},
      {"1.239", 123},
      {"-12", -1200},
      {"$-5.00", -500},
      {" NZ$ 7 ", 700},
      {"0.1", 10},
      {"12.3.4", std::nullopt},
      {".", std::nullopt},
      {"-.5", std::nullopt},
      {"abc", std::nullopt},
      {"-$5", std::nullopt},
      {"", std::nullopt},
      {"1.-5", std::nullopt},
      {"92233720368547758.08", std::nullopt},
      {"92233720368547758.07", INT64_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::parseToCents(c.text), c.cents) << c.text;
  }
}

// Only a lost digit other than zero counts, so 1.500 cuts nothing. Text that doesn't parse reports
// false, so a false result doesn't mean the amount is valid.
TEST(MoneyTest, AFieldCanTellWhenParsingWouldCutTypedDecimals) {
  const struct {
    const char* text;
    bool cuts;
  } cases[] = {
      {"1,234.565", true}, {"1.239", true}, {" $0.001 ", true}, {"1.23x", true}, {"1.500", false},
      {"1.5", false},      {"12", false},   {"1.23", false},    {"abc", false},  {"12.3.4", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::cutsDecimals(c.text), c.cuts) << c.text;
  }
}

// 1.005 must give 101, which needs work on the digits: as a double it lies just under the half and
// would round to 100. Rounding can also cross the limit, as ending in .075 does.
TEST(MoneyTest, DecimalAmountsRoundAtTheThirdDecimalHalvesAwayFromZero) {
  const struct {
    const char* text;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"2.50", 250},
      {"1,500", 150000},
      {"$ 2 500.50", 250050},
      {"-20", -2000},
      {"0.125", 13},
      {"1.005", 101},
      {"-0.125", -13},
      {"0.124", 12},
      {"0.999", 100},
      {".5", 50},
      {"7.", 700},
      {"+3", 300},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"abc", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"1e3", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"92233720368547758.07", INT64_MAX},
      {"92233720368547758.075", std::nullopt},
      {"92233720368547759", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::parseDecimalToCents(c.text), c.cents) << c.text;
  }
}

// The code is trimmed and matched in any case. A symbol without a code is enough for a format, but
// an unknown code alone gives none.
TEST(CurrencyFormatTest, SymbolsComeFromTheCurrencyList) {
  EXPECT_EQ(currencySymbolForCode(" eur "), "€");
  EXPECT_EQ(currencySymbolForCode("zzz"), std::nullopt);
  EXPECT_EQ(currencySymbolForCode(""), std::nullopt);
  EXPECT_EQ(formatFromCurrency("", "EUR"), (CurrencyFormat{"EUR", "€"}));
  EXPECT_EQ(formatFromCurrency(" R ", " "), (CurrencyFormat{std::nullopt, "R"}));
  EXPECT_EQ(formatFromCurrency(std::nullopt, "zzz"), std::nullopt);
  EXPECT_EQ(CurrencyFormat{}.toString(), "CurrencyFormat(code: null, symbol: $)");
  EXPECT_EQ((CurrencyFormat{"NZD", "NZ$"}).hashCode(), (CurrencyFormat{"NZD", "NZ$"}).hashCode());
}

// The user's first company has an unknown currency and is passed over for the second one's GBP. A
// currency on the user outranks that, and with neither assessment nor user the default format
// applies.
TEST(CurrencyFormatTest, TheAssessmentThenTheUserThenTheCompanyDecides) {
  User user =
      User::fromJson(Json::parse(R"({"id":"u","entityRoles":[{"id":"r1","entity":{"id":"c1","currency":"zzz"}},)"
                                 R"({"id":"r2","entity":{"id":"c2","currency":"GBP"}}]})"));
  Assessment assessment = Assessment::fromJson(Json::parse(R"({"id":"a","currency":"EUR","currencySymbol":""})"));
  EXPECT_EQ(resolveAssessmentCurrency(&assessment, &user), (CurrencyFormat{"EUR", "€"}));
  assessment.currency.reset();
  EXPECT_EQ(resolveAssessmentCurrency(&assessment, &user), (CurrencyFormat{"GBP", "£"}));
  user.currency = "AUD";
  EXPECT_EQ(resolveAssessmentCurrency(&assessment, &user), (CurrencyFormat{"AUD", "A$"}));
  EXPECT_EQ(resolveAssessmentCurrency(nullptr, nullptr), CurrencyFormat{});
  EXPECT_EQ(companyCurrencyForUser(nullptr), std::nullopt);
}

}  // namespace
}  // namespace tessarel::money_test
