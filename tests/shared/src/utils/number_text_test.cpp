/*
 * Checks the conversions between numbers and text: fixed decimals, whole numbers, byte sizes,
 * shortest doubles, and strict parsing back. The formatting cases compare exact strings, so
 * rounding, signs and trailing zeros all count. The parsers report bad input as an empty optional,
 * not as zero or an exception.
 */
#include "shared/src/utils/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessarel::number_text_test {
namespace {

TEST(NumberTextTest, FixedRoundsTheExactBinaryValueWithTiesAwayFromZero) {
  // Rounding looks at the value the double really holds, so 0.15 goes down while the exact tie
  // 0.25 goes up. A negative value keeps its sign even when all its digits round to zero, and
  // large values are written out without an exponent.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.25, 1, "0.3"},     // an exact tie goes away from zero, where printf would give 0.2
      {-0.25, 1, "-0.3"},   //
      {2.5, 0, "3"},        //
      {0.15, 1, "0.1"},     // 0.1499999999999999944... in binary
      {0.35, 1, "0.3"},     // 0.34999999999999997779...
      {1.005, 2, "1.00"},   // 1.00499999999999989...
      {1.125, 2, "1.13"},   // exact tie
      {400.0, 1, "400.0"},  //
      {9.96, 1, "10.0"},    // the carry runs into a new digit
      {99.95, 1, "100.0"},  // 99.9500000000000028...
      {0.0, 2, "0.00"},     //
      {-0.04, 1, "-0.0"},   //
      {942.477, 1, "942.5"}, {1e21, 0, "1000000000000000000000"}, {5e-324, 3, "0.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatFixed(c.value, c.decimals), c.text);
  }
  EXPECT_EQ(formatFixed(std::nan(""), 1), "NaN");
  EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
}

TEST(NumberTextTest, WholeTruncatesTowardZeroWithoutAPoint) {
  EXPECT_EQ(formatWhole(199.9), "199");
  EXPECT_EQ(formatWhole(-199.9), "-199");
  // The sign goes when nothing but zero is left, unlike in formatFixed, where -0.04 gives "-0.0".
  EXPECT_EQ(formatWhole(-0.5), "0");
  EXPECT_EQ(formatWhole(0.25), "0");
  EXPECT_EQ(formatWhole(1e20), "100000000000000000000");
}

TEST(NumberTextTest, ByteSizesGoUpByPowersOf1024ToGigabytesAtMost) {
  constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;
  // The unit stops at GB: 5 * 1024 GiB is written as 5120.0 GB instead of moving to a larger unit.
  const std::vector<std::pair<std::int64_t, std::string>> cases{{0, "0.0 B"},     {512, "512.0 B"},
                                                                {1024, "1.0 KB"}, {1536, "1.5 KB"},
                                                                {kGiB, "1.0 GB"}, {5 * kGiB * 1024, "5120.0 GB"}};
  for (const auto& [size, text] : cases) EXPECT_EQ(formatByteSize(size), text) << size;
}

TEST(NumberTextTest, DoublesPrintShortestWithAPointOrAnExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {400.0, "400.0"}, {0.3, "0.3"},       {0.1 + 0.2, "0.30000000000000004"}, {-2.0, "-2.0"}, {1.5e-7, "1.5e-7"},
      {1e21, "1e+21"},  {1e-6, "0.000001"}, {123456789.5, "123456789.5"},       {0.0, "0.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatDouble(c.value), c.text);
  }
}

TEST(NumberTextTest, DecimalTextParsesWithBlanksAroundAndNothingElse) {
  EXPECT_EQ(parseDecimalDouble(" 12.50 "), 12.5);
  EXPECT_EQ(parseDecimalDouble("+1e3"), 1000.0);
  EXPECT_EQ(parseDecimalDouble("-.5"), -0.5);
  // The whole text must be a number: an exponent without digits, a decimal comma, hexadecimal and
  // the names of non-finite values are all refused.
  for (const char* text : {"abc", "", " ", "12,5", "1e", "inf", "nan", "0x10", "++1", "1 2"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseDecimalDouble(text), std::nullopt);
  }
  EXPECT_EQ(parseDecimalInt(" 12 "), 12);
  EXPECT_EQ(parseDecimalInt("-3"), -3);
  EXPECT_EQ(parseDecimalInt("+3"), 3);
  // A fraction is refused even when it is zero, as in "3.0", and a value beyond 64 bits gives
  // nothing rather than the nearest limit.
  for (const char* text : {"3x", "3.0", "", "0x1F", "99999999999999999999", "+-3"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseDecimalInt(text), std::nullopt);
  }
}

}  // namespace
}  // namespace tessarel::number_text_test
