/*
 * Checks that CSV text is split into rows of fields with the separator worked out from the text
 * itself, and that a limit on cells stops oversized input. Malformed quoting is read leniently;
 * the one error tested is passing the limit.
 */
#include "shared/src/utils/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::csv_reader_test {
namespace {

using Rows = std::vector<CsvReader::Row>;

struct CsvCase {
  std::string label;
  std::string text;
  Rows rows;
};

TEST(CsvReaderTest, ReadsQuotedFieldsLineEndsAndSeparatorsAsWritten) {
  // Rows are compared whole. A record whose fields are all empty disappears, even when it is
  // written as separators or as a quoted empty field, so a row's index need not match its line in
  // the text.
  const std::vector<CsvCase> cases = {
      {"empty text", "", {}},
      {"one field", "a", {{"a"}}},
      {"comma rows with a trailing line end", "a,b\r\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"lone carriage returns end records", "a\rb", {{"a"}, {"b"}}},
      {"quoted separator, line end and doubled quote",
       "\"a,1\",\"x\ny\",\"say \"\"hi\"\"\"",
       {{"a,1", "x\ny", "say \"hi\""}}},
      {"empty fields keep their place", "a,,c", {{"a", "", "c"}}},
      {"rows of empty fields are dropped", "a\n,,\n\n\"\"\nb", {{"a"}, {"b"}}},
      {"a byte-order mark is skipped", "\xEF\xBB\xBFname;qty\nCaf\xC3\xA9;2", {{"name", "qty"}, {"Caf\xC3\xA9", "2"}}},
      {"semicolons outnumber commas", "a;b,c;d", {{"a", "b,c", "d"}}},
      {"tabs", "a\tb", {{"a", "b"}}},
      {"a quote inside an unquoted field stays", "5\" pipe,x", {{"5\" pipe", "x"}}},
      {"text after a closing quote stays", "\"a\"b,c", {{"ab", "c"}}},
      {"an unclosed quote runs to the end", "\"a,b", {{"a,b"}}},
      {"rows may differ in length", "a,b,c\nd", {{"a", "b", "c"}, {"d"}}},
  };
  for (const CsvCase& c : cases) {
    EXPECT_EQ(CsvReader::parse(c.text), c.rows) << c.label;
  }
}

// The first text has two bars against one comma. In the second the semicolons are quoted and do
// not count. In the third the first record has no separator, so the comma is the default, whatever
// follows.
TEST(CsvReaderTest, SeparatorIsTheMostFrequentOutsideQuotesOfTheFirstRecord) {
  EXPECT_EQ(CsvReader::detectSeparator("a|b|c,d"), '|');
  EXPECT_EQ(CsvReader::detectSeparator("\"a;b;c\",d"), ',');
  EXPECT_EQ(CsvReader::detectSeparator("abc\n;;;"), ',');
}

// The bound counts cells over all rows and is inclusive: four pass, the fifth throws.
TEST(CsvReaderTest, MoreCellsThanTheBoundFailWithACsvError) {
  EXPECT_EQ(CsvReader::parse("a,b\nc,d", 4).size(), 2U);
  EXPECT_THROW((void)CsvReader::parse("a,b\nc,d,e", 4), CsvError);
}

}  // namespace
}  // namespace tessarel::csv_reader_test
