/*
 * Checks the text that the line-item grid shows in its cells and editors, and how typed text is
 * turned back into values. One half goes from item to text, for the editors by way of a
 * LineItemRowDraft. The other half passes text to parseLineItemTableValue, which gives a number, a
 * text or an error message. Margins are kept as fractions, so 0.2 shows as 20 percent, or as 25
 * when the grid works with markup.
 */
#include "app/services/line_items/line_item_table_cells.h"

#include <gtest/gtest.h>

#include <clocale>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_table_cells_test {
namespace {

using Field = LineItemTableField;

TEST(LineItemTableCellsTest, EditorNumbersDropNeedlessDecimals) {
  // 0.123456 is rounded to four decimals, trailing zeros go, and 1250 gets no thousands comma.
  const std::pair<std::optional<double>, const char*> cases[] = {
      {std::nullopt, ""}, {2.0, "2"}, {2.5, "2.5"}, {0.123456, "0.1235"}, {-2.0, "-2"}, {1250.0, "1250"}, {0.1, "0.1"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(lineItemTableEditorNumber(value), text) << text;
}

TEST(LineItemTableCellsTest, TheMarginCellShowsTheMarginOrItsMarkup) {
  // Markup is margin / (1 - margin), here 0.2 / 0.8 = 0.25.
  EXPECT_EQ(lineItemTableMarginText(0.2, true), "25.0%");
  // At a margin of 1 the divisor is 0, so there is no markup to show.
  EXPECT_EQ(lineItemTableMarginText(1.0, true), "N/A");
  EXPECT_EQ(lineItemTableMarginText(std::nullopt, false), "0.0%");
  EXPECT_EQ(lineItemTableMarginText(0.2, false), "20.0%");
  EXPECT_EQ(lineItemTableMarginText(std::nullopt, true), "0.0%");
}

TEST(LineItemTableCellsTest, EditorsOpenWithTheDraftsValues) {
  const auto leaf = test::itemFrom(R"({"id":"a","name":"Tiles","quantity":2.5,"unit":"m2","unitPrice":40,
      "margin":0.2,"cost":125})");
  // c1 is 20 before its margin and 25 with it, so the test can tell which one a group's unit price
  // uses: 20 + 30 = 50, where the costs would give 55.
  const auto group = test::itemFrom(R"({"id":"g","lineItemType":"GROUP","childLineItems":[
      {"id":"c1","quantity":2,"unitPrice":10,"costBeforeMargin":20,"cost":25},
      {"id":"c2","quantity":1,"unitPrice":30,"costBeforeMargin":30,"cost":30}]})");
  const auto bare = test::itemFrom(R"({"id":"b"})");
  struct Case {
    const char* label;
    std::shared_ptr<LineItem> item;
    Field field;
    bool markup;
    const char* text;
  };
  // The two modes differ for a missing margin: its editor opens empty as a margin but with 0 as a
  // markup.
  const Case cases[] = {
      {"name", leaf, Field::name, false, "Tiles"},
      {"unit", leaf, Field::unit, false, "m2"},
      {"quantity", leaf, Field::quantity, false, "2.5"},
      {"missing quantity reads 1", bare, Field::quantity, false, "1"},
      {"unit price", leaf, Field::unitPrice, false, "40"},
      {"a group's unit price from its children", group, Field::unitPrice, false, "50"},
      {"margin", leaf, Field::margin, false, "20"},
      {"margin as markup", leaf, Field::margin, true, "25"},
      {"missing margin", bare, Field::margin, false, ""},
      {"missing margin as markup", bare, Field::margin, true, "0"},
      {"cost", leaf, Field::cost, false, "125"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    // Each row gets a fresh draft, as it stands before anything is typed.
    const LineItemRowDraft draft = LineItemRowDraft::fromItem(*row.item);
    EXPECT_EQ(lineItemTableEditorText(*row.item, draft, row.field, row.markup, LineItemPricingValues::of), row.text);
  }
}

// The input half of a case, shared by the accepted and the refused table. group and markup come
// last and default to false, so a row gives them when it needs them.
struct ParseCase {
  const char* label;
  Field field;
  const char* text;
  bool group = false;
  bool markup = false;
};

TEST(LineItemTableCellsTest, TypedValuesAreRead) {
  // Extends ParseCase as an aggregate: a row's inner braces fill the input, and the values after
  // them the expected result. A constructor in either struct would end that form of
  // initialisation.
  struct Accepted : ParseCase {
    double number = 0;
    const char* textValue = "";
  };
  // Margins are expected as fractions: 99.99 becomes 0.9999, and a markup of 25 is the margin 25 /
  // 125 = 0.2. Blanks around a price or a name are dropped.
  const Accepted cases[] = {
      {{"a thousands comma in a price", Field::unitPrice, "1,250"}, 1250},
      {{"cents of a price", Field::unitPrice, " 12.35 "}, 12.35},
      {{"a group's positive quantity", Field::quantity, "0.5", true}, 0.5},
      {{"a margin short of 100", Field::margin, "99.99"}, 0.9999},
      {{"a markup of 25", Field::margin, "25", false, true}, 0.2},
      {{"a markup of 0", Field::margin, "0", false, true}, 0},
      {{"a cost of 0", Field::cost, "0"}, 0},
      {{"a name", Field::name, " Tiles "}, 0, "Tiles"},
      {{"a unit", Field::unit, "m2"}, 0, "m2"},
  };
  for (const Accepted& row : cases) {
    SCOPED_TRACE(row.label);
    const LineItemTableParsedValue value = parseLineItemTableValue(row.field, row.text, row.group, row.markup);
    // The error is read just when the assertion fails, and the fatal form ends the test before the
    // values are compared.
    ASSERT_TRUE(value.ok()) << *value.error;
    // Turning a percentage into a fraction can leave a rounding difference, hence the tolerance.
    EXPECT_NEAR(value.number, row.number, 1e-12);
    // For a number field the text is expected to stay empty, which is textValue's default.
    EXPECT_EQ(value.text, row.textValue);
  }
}

TEST(LineItemTableCellsTest, InvalidValuesAreRefusedWithTheirMessage) {
  struct Refused : ParseCase {
    const char* message = "";
  };
  // A comma passes in a price such as 1,250 but is refused in a margin. A 0 passes as a cost or a
  // markup but not as a group's quantity. The texts inf and nan are ones that the C library's
  // strtod would accept, so these rows pin that the parser does not.
  const Refused cases[] = {
      {{"a decimal comma in a margin", Field::margin, "12,5"}, "Enter a valid percentage"},
      {{"an empty margin", Field::margin, ""}, "Enter a valid percentage"},
      {{"a percent sign", Field::margin, "20%"}, "Enter a valid percentage"},
      {{"a margin of 100", Field::margin, "100"}, "Margin must be below 100%"},
      {{"a negative margin", Field::margin, "-1"}, "Margin must be below 100%"},
      {{"a negative markup", Field::margin, "-1", false, true}, "Markup must be 0 or more"},
      {{"a group's zero quantity", Field::quantity, "0", true}, "Quantity must be greater than 0"},
      {{"a group's negative price", Field::unitPrice, "-1", true}, "Unit price cannot be negative"},
      // The dialogs refuse these too, so the grid does for a leaf as well.
      {{"a leaf's negative quantity", Field::quantity, "-2"}, "Quantity must be greater than 0"},
      {{"a leaf's negative price", Field::unitPrice, "-5"}, "Unit price cannot be negative"},
      {{"an empty name", Field::name, "  "}, "Name is required"},
      {{"a negative cost", Field::cost, "-1"}, "Cost cannot be negative"},
      {{"letters in a quantity", Field::quantity, "abc"}, "Enter a valid number"},
      {{"letters after a price", Field::unitPrice, "12abc"}, "Enter a valid number"},
      {{"a symbol before a price", Field::unitPrice, "x12"}, "Enter a valid number"},
      {{"infinity", Field::quantity, "inf"}, "Enter a valid number"},
      {{"nan", Field::cost, "nan"}, "Enter a valid number"},
      {{"an empty quantity", Field::quantity, ""}, "Enter a valid number"},
      {{"an empty unit", Field::unit, " "}, "Unit is required"},
  };
  for (const Refused& row : cases) {
    SCOPED_TRACE(row.label);
    const LineItemTableParsedValue value = parseLineItemTableValue(row.field, row.text, row.group, row.markup);
    // When there is no error, the word accepted is compared instead, which fails with a readable
    // message.
    EXPECT_EQ(value.error.value_or("accepted"), row.message);
  }
}

TEST(LineItemTableCellsTest, NumbersAreReadTheSameWhateverTheDesktopLocale) {
  // A null locale asks for the current setting. The answer is copied because a later setlocale
  // call may overwrite the text it points to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // German writes the decimal sign as a comma, so a parser that follows the locale would stop at
  // the dot of 2.5. A failed call leaves the locale as it was, so the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale on this machine";
  const LineItemTableParsedValue value = parseLineItemTableValue(Field::quantity, "2.5", false, false);
  // The locale belongs to the whole process. It is put back before the assertions, since a fatal
  // one returns at once and would leave later tests with the German setting.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(value.number, 2.5);
}

}  // namespace
}  // namespace tessarel::line_item_table_cells_test
