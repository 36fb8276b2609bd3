/*
 * Checks the exact text that a number gets under a spreadsheet format code, under a built-in
 * format id and under the General format. Nearly every test is a table that pairs an input with
 * its expected text, and the larger ones go through one helper that parses the code afresh for
 * each row. The tests share no state, so rows can be added or reordered freely. General matters
 * most to the rest: it is the format for codes that fail to parse, and some values that a code
 * can't show end up in the same plain form.
 */
#include "shared/src/files/number_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::number_format_test {
namespace {

// One row of a table: `value` shown under `code` must give exactly `text`, spaces included.
struct FormatCase {
  std::string code;
  double value;
  std::string text;
};

// The checks don't stop at the first mismatch, so one run reports all failing rows, and the
// message names the code and the value because the rows carry no label.
void expectFormatTexts(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(NumberFormat::parse(c.code).text(c.value), c.text) << c.code << " of " << c.value;
  }
}

// The limit counts characters, the decimal point among them. 12345678901 has eleven and stays
// plain, while 123456789012 has twelve and turns scientific. 1234567890.5 would need twelve, so it
// loses its fraction by rounding to 1234567891 and does not turn scientific.
TEST(NumberFormatTest, GeneralShowsElevenCharactersPlainAndScientificPastThem) {
  const std::vector<std::pair<double, std::string>> cases = {
      {42, "42"},
      {2.5, "2.5"},
      {0.3, "0.3"},
      {10000000, "10000000"},
      {0.0001, "0.0001"},
      {-7, "-7"},
      {0, "0"},
      {123456789012, "1.23457E+11"},
      {1e-10, "1E-10"},
      {1234567890.5, "1234567891"},
      {0.1 + 0.2, "0.3"},
      {12345678901, "12345678901"},
      {1234.5678901234, "1234.56789"},
  };
  // General can be reached by the direct call, by its name as a code and by built-in id 0, and the
  // three must agree.
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(NumberFormat::general(value), text) << value;
    EXPECT_EQ(NumberFormat::parse("General").text(value), text) << value;
    EXPECT_EQ(NumberFormat::builtIn(0).text(value), text) << value;
  }
}

// With one section a negative number gets its minus sign before any literal, as in "-$1,234.50"
// and "-No. 007". A second section brings its own sign or brackets, so none is added. Zero uses
// the first section unless there is a third. Under the conditional code, -50 meets neither ">100"
// nor "<=-100", falls to the last section and keeps its sign.
TEST(NumberFormatTest, CodesShowPositiveNegativeAndZeroAsASpreadsheetDoes) {
  // Halves round away from zero in decimal: 1.005 gives 1.01 although the nearest double lies just
  // below it, so rounding the binary value would fail here. A comma after the last digit divides
  // by a thousand, making 1234567 "1,235k". "##0.0E+0" keeps the exponent a multiple of three,
  // hence -120.0E-6. "_)" leaves one space, and the "* " fill adds nothing.
  expectFormatTexts({
      {"0%", 0.25, "25%"},
      {"0%", -0.25, "-25%"},
      {"0%", 0, "0%"},
      {"0.00%", 0.1234, "12.34%"},
      {"0.00%", -0.5, "-50.00%"},
      {"0.00%", 0, "0.00%"},
      {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
      {"\"$\"#,##0.00", -1234.5, "-$1,234.50"},
      {"\"$\"#,##0.00", 0, "$0.00"},
      {"#,##0.00 [$\xE2\x82\xAC-407]", 1234.5, "1,234.50 \xE2\x82\xAC"},
      {"#,##0.00 [$\xE2\x82\xAC-407]", -1234.5, "-1,234.50 \xE2\x82\xAC"},
      {"#,##0.00 [$\xE2\x82\xAC-407]", 0, "0.00 \xE2\x82\xAC"},
      {"#,##0.00_);(#,##0.00)", 1234.5, "1,234.50 "},
      {"#,##0.00_);(#,##0.00)", -1234.5, "(1,234.50)"},
      {"#,##0.00_);(#,##0.00)", 0, "0.00 "},
      {"0.00", 3.14159, "3.14"},
      {"0.00", -3.14159, "-3.14"},
      {"0.00", 0, "0.00"},
      {"00000", 123, "00123"},
      {"00000", -123, "-00123"},
      {"00000", 0, "00000"},
      {"0.0\" m\xC2\xB2\"", 12.5, "12.5 m\xC2\xB2"},
      {"0.0\" m\xC2\xB2\"", -12.5, "-12.5 m\xC2\xB2"},
      {"0.0\" m\xC2\xB2\"", 0, "0.0 m\xC2\xB2"},
      {"#,##0;-#,##0;\"-\"", 1234, "1,234"},
      {"#,##0;-#,##0;\"-\"", -1234, "-1,234"},
      {"#,##0;-#,##0;\"-\"", 0, "-"},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0", -1234567, "-1,234,567"},
      {"#,##0", 0, "0"},
      {"#,##0,\"k\"", 1234567, "1,235k"},
      {"#,##0,\"k\"", -1234567, "-1,235k"},
      {"#,##0,\"k\"", 0, "0k"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", -0.00012345, "-1.23E-04"},
      {"0.00E+00", 0, "0.00E+00"},
      {"##0.0E+0", 12345, "12.3E+3"},
      {"##0.0E+0", -0.00012, "-120.0E-6"},
      {"##0.0E+0", 0, "0.0E+0"},
      {"[Red]0.00;[Blue]-0.00", 5, "5.00"},
      {"[Red]0.00;[Blue]-0.00", -5, "-5.00"},
      {"[Red]0.00;[Blue]-0.00", 0, "0.00"},
      {"\"No. \"000", 7, "No. 007"},
      {"\"No. \"000", -7, "-No. 007"},
      {"\"No. \"000", 0, "No. 000"},
      {"\\A\\-0", 7, "A-7"},
      {"\\A\\-0", -7, "-A-7"},
      {"\\A\\-0", 0, "A-0"},
      {"[>100]\"big\";[<=-100]\"low\";0", 150, "big"},
      {"[>100]\"big\";[<=-100]\"low\";0", -150, "low"},
      {"[>100]\"big\";[<=-100]\"low\";0", 0, "0"},
      {"[>100]\"big\";[<=-100]\"low\";0", -50, "-50"},
      {"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", 1234, " 1,234 "},
      {"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", -1234, " (1,234)"},
      {"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", 0, " - "},
      {"0.0#", 3.14159, "3.14"},
      {"0.0#", -2.5, "-2.5"},
      {"0.0#", 0, "0.0"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.5, "1"},
      {"0.00", 0.125, "0.13"},
      {"0.00", 1.005, "1.01"},
      {"0.00", 0.285, "0.29"},
      {"0.00", 1.004, "1.00"},
      {"# ?/?", 1.5, "1.5"},
      {"\"$\"General", 2.5, "$2.5"},
      {"@", 42, "42"},
  });
}

// A time is a fraction of a day: 0.65625 * 24 = 15.75 hours, or 3:45 PM. Brackets let a unit run
// past its usual limit, so 1.5104166666666667 days show as 36:15. Dates come out as ISO text
// whatever order the code asks for, and a negative time shows as the plain number.
TEST(NumberFormatTest, TimesAndDurationsShowAsTheirCodesAskAndDatesAsIsoText) {
  expectFormatTexts({
      {"h:mm", 0.52083333333333337, "12:30"},
      {"h:mm AM/PM", 0.65625, "3:45 PM"},
      {"h:mm AM/PM", 0, "12:00 AM"},
      {"hh:mm a/p", 0.25, "06:00 a"},
      {"h:mm:ss", 0.75, "18:00:00"},
      {"[h]:mm", 1.5104166666666667, "36:15"},
      {"[h]:mm:ss", 2.25, "54:00:00"},
      {"[mm]:ss", 0.0625, "90:00"},
      {"mm:ss.00", 0.0000173611, "00:01.50"},
      {"yyyy-mm-dd", 45366, "2024-03-15"},
      {"d mmm yyyy h:mm", 45366.5, "2024-03-15 12:00:00"},
      {"h:mm", -0.5, "-0.5"},
  });
  // The value has a time part, so id 14 shows the time after the date. Id 46 counts hours from day
  // zero: 45366 * 24 + 12 = 1088796.
  const std::vector<std::pair<long, std::string>> builtIns = {
      {14, "2024-03-15 12:30:00"}, {18, "12:30 PM"}, {20, "12:30"},        {21, "12:30:00"},
      {22, "2024-03-15 12:30:00"}, {45, "30:00"},    {46, "1088796:30:00"}};
  for (const auto& [id, text] : builtIns) {
    EXPECT_EQ(NumberFormat::builtIn(id).text(45366.52083333333), text) << id;
  }
  // The second argument selects the 1904 date system, where serial 43904 is the day that is 45366
  // in the 1900 one.
  EXPECT_EQ(NumberFormat::builtIn(14).text(43904, true), "2024-03-15");
  EXPECT_EQ(NumberFormat::builtIn(47).text(0.0000173611), "0001.5");
}

// One negative value with a fraction shows the sign or brackets, the grouping and the rounding of
// an id all at once. Id 164 lies past the built-in ones and shows as General.
TEST(NumberFormatTest, BuiltInIdsFollowTheFormatsTable) {
  const std::vector<std::pair<long, std::string>> cases = {
      {1, "-1235"},         {2, "-1234.57"},    {3, "-1,235"},      {4, "-1,234.57"},
      {5, "($1,235)"},      {7, "($1,234.57)"}, {9, "-123457%"},    {10, "-123456.70%"},
      {11, "-1.23E+03"},    {37, "(1,235)"},    {39, "(1,234.57)"}, {40, "(1,234.57)"},
      {44, " $(1,234.57)"}, {48, "-1.2E+3"},    {49, "-1234.567"},  {164, "-1234.567"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(NumberFormat::builtIn(id).text(-1234.567), text) << id;
}

// Parsing doesn't throw on these codes but yields the General format, so a cell with a broken code
// still shows its number. The cases are an open quote, an open bracket, a fifth section, a
// backslash with nothing after it, a condition without a number and too many decimals.
TEST(NumberFormatTest, AMalformedCodeShowsGeneral) {
  for (const char* code :
       {"\"unclosed 0.00", "0.0[Red", "0;0;0;0;0", "0.00\\", "[>abc]0", "0.0000000000000000000000000000000"}) {
    const NumberFormat format = NumberFormat::parse(code);
    EXPECT_TRUE(format.isGeneral()) << code;
    EXPECT_EQ(format.text(1234.5), "1234.5") << code;
  }
}

}  // namespace
}  // namespace tessarel::number_format_test
