/*
 * Pins the fixed tables of currencies, countries, calling codes and work categories: their sizes,
 * their order and the text of chosen entries. The lookups differ in how they end on a miss.
 * Currency, country and calling code fall back to a default member, while a telephone that does
 * not split gives nullopt and an unknown work category gives a null pointer. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/work_category.h"

namespace tessarel::reference_tables_test {
namespace {

TEST(CurrencyTest, TheTableHoldsItsMembersInOrder) {
  const auto& all = Currency::values();
  // Stops the test on a wrong size, because a shorter table would send the indexing below, up to
  // entry 49, past its end.
  ASSERT_EQ(all.size(), 142u);
  std::string firstTen;
  for (std::size_t i = 0; i < 10; ++i) firstTen += std::string(all[i].code()) + " ";
  EXPECT_EQ(firstTen, "USD EUR GBP JPY CHF CAD AUD NZD CNY HKD ");
  std::string codes;
  for (const Currency currency : all) codes += std::string(currency.code()) + " ";
  // CNY stands twice in this list, at index 8 and again at index 49, so a code alone does not
  // identify a member.
  EXPECT_EQ(codes,
            "USD EUR GBP JPY CHF CAD AUD NZD CNY HKD SGD KRW TWD THB MYR IDR PHP VND INR AED SAR QAR KWD BHD "
            "OMR ILS EGP ZAR NGN KES NOK SEK DKK PLN CZK HUF RON BGN HRK RUB UAH TRY BRL MXN ARS CLP COP PEN "
            "UYU CNY XAU XAG XPD XPT BTC ETH ISK LKR PKR BDT NPR MMK LAK KHR BND FJD TOP WST VUV SBD PGK MAD "
            "TND DZD LYD SDG ETB UGX TZS RWF BIF DJF SOS MZN ZMW MWK BWP NAD SZL LSL MUR SCR GMD SLL LRD GHS "
            "CVE STN ANG AOA KZT UZS KGS TJS TMT AFN XCD BBD BMD BZD KYD JMD TTD XPF XDR ALL BAM MKD RSD MDL "
            "GEL AMD AZN BYN GTQ HNL NIO CRC PAB DOP HTG CUP BOB PYG GYD SRD FKP GIP SHP JEP GGP IMP ");
  // `try` is a C++ keyword, so the member carries a trailing underscore, which its toString keeps
  // and its code does not.
  EXPECT_EQ(all[41].toString(), "Currency.try_");
  EXPECT_EQ(all[41].code(), "TRY");
  EXPECT_EQ(all[49].toString(), "Currency.rmb");
  EXPECT_EQ(all[49].code(), "CNY");
  EXPECT_EQ(all.back().code(), "IMP");
  EXPECT_EQ(all.back().displayName(), "Isle of Man Pound");
  EXPECT_EQ(Currency(Currency::stn).displayName(), "São Tomé and Príncipe Dobra");
}

TEST(CurrencyTest, CodesMatchWithoutRegardToCaseAndFallBackToTheDollar) {
  // Case is ignored but blanks are not trimmed: " eur" misses and ends at the dollar, as unknown
  // and absent text do.
  const struct {
    std::optional<std::string_view> text;
    Currency expected;
  } cases[] = {
      {"cny", Currency::cny},  {"CNY", Currency::cny},  {"eur", Currency::eur}, {"EuR", Currency::eur},
      {"try", Currency::try_}, {" eur", Currency::usd}, {"zzz", Currency::usd}, {std::nullopt, Currency::usd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Currency::fromString(c.text), c.expected) << c.text.value_or("none");
  }
  EXPECT_EQ(Currency(Currency::nzd).displaySymbol(), "NZ$");
  EXPECT_EQ(Currency(Currency::chf).symbol(), "CHF");
}

TEST(CountryTest, CodesMatchWithoutRegardToCaseAndFallBackToAustralia) {
  EXPECT_EQ(Country::values().size(), 41u);
  EXPECT_EQ(Country::fromString("uk"), Country::uk);
  // The table knows the United Kingdom as "uk", so the ISO code "gb" is a miss and gives
  // Australia.
  EXPECT_EQ(Country::fromString("gb"), Country::au);
  EXPECT_EQ(Country::fromString("Nz"), Country::nz);
  EXPECT_EQ(Country(Country::us).displayName(), "United States");
  EXPECT_EQ(Country::values()[4].toString(), "Country.ar");
}

TEST(CountryCallingCodeTest, CanadaSharesTheNorthAmericanCode) {
  EXPECT_EQ(CountryCallingCode::values().size(), 40u);
  // Canada has no calling-code member of its own: "ca" gives the `us` member, whose display name
  // covers both countries.
  const CountryCallingCode canada = CountryCallingCode::fromCountryCode("ca");
  EXPECT_EQ(canada, CountryCallingCode::us);
  EXPECT_EQ(canada.dialCode(), "+1");
  EXPECT_EQ(canada.displayName(), "US / Canada");
  EXPECT_EQ(CountryCallingCode::fromCountryCode("GB"), CountryCallingCode::au);
  EXPECT_EQ(CountryCallingCode::fromCountryCode("il").dialCode(), "+972");
  EXPECT_EQ(CountryCallingCode(CountryCallingCode::nz).toString(), "CountryCallingCode.nz");
}

TEST(CountryCallingCodeTest, AStoredTelephoneSplitsOnlyAtTheAustralianNewZealandOrNorthAmericanCode) {
  using Split = CountryCallingCode::Split;
  // What follows the code is kept unchanged as the second part, and a bare "+61" still splits,
  // with an empty rest.
  const std::pair<const char*, Split> splits[] = {
      {"+61412345678", {CountryCallingCode::au, "412345678"}},
      {"+6421555010", {CountryCallingCode::nz, "21555010"}},
      {"+12025550100", {CountryCallingCode::us, "2025550100"}},
      {"+61", {CountryCallingCode::au, ""}},
  };
  for (const auto& [telephone, split] : splits) EXPECT_EQ(CountryCallingCode::split(telephone), split) << telephone;
  // A miss gives nullopt here, not the Australian fallback of fromCountryCode. "61412345678" lacks
  // the plus, and "+44" and "+353" are none of the three codes that split.
  for (const char* kept : {"", "0412345678", "61412345678", "+442071234567", "+353123", "+"}) {
    EXPECT_EQ(CountryCallingCode::split(kept), std::nullopt) << kept;
  }
}

TEST(WorkCategoryTest, TokensResolveBySlugThenAlias) {
  const auto& table = WorkCategory::table();
  ASSERT_EQ(table.size(), 44u);
  std::string groups;
  // Joining the group letters in table order checks both the size of each group and that its
  // entries stand together: 6 + 7 + 6 + 6 + 8 + 6 + 5 = 44.
  for (const auto& category : table) groups += category.group;
  EXPECT_EQ(groups, std::string(6, 'A') + std::string(7, 'B') + std::string(6, 'C') + std::string(6, 'D') +
                        std::string(8, 'E') + std::string(6, 'F') + std::string(5, 'G'));
  // Normalising lower-cases, turns underscores and runs of blanks into one hyphen and strips the
  // outer ones, so "--make  safe--" becomes "make-safe". "sparky" is an alias and resolves to the
  // entry "electrical". A null slug marks a token that must not resolve.
  const struct {
    const char* token;
    const char* normalized;
    const char* slug;
  } cases[] = {
      {"  SITE_WORKS  ", "site-works", "preliminaries"},
      {"--make  safe--", "make-safe", "make-safe"},
      {"formwork", "formwork", "formwork"},
      {"Sparky", "sparky", "electrical"},
      {"---", "", nullptr},
      {"unknown trade", "unknown-trade", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(WorkCategory::normalizeToken(c.token), c.normalized);
    const WorkCategory* category = WorkCategory::resolve(c.token);
    if (c.slug) {
      ASSERT_NE(category, nullptr);
      EXPECT_EQ(category->slug, c.slug);
    } else {
      EXPECT_EQ(category, nullptr);
    }
  }
}

}  // namespace
}  // namespace tessarel::reference_tables_test
