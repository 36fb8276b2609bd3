/*
 * Checks the grid's eight columns: their titles, limits and places, how far to scroll for a cell,
 * and how their widths are stored as JSON. Widths travel as an array in column order, so index 0
 * is the name and 7 the actions. Decoding lays the stored values over the defaults and clamps
 * them; encoding writes the eight by name. The fixture's tests take the same path through
 * platform::Preferences and wait for each future on the test's run loop.
 */
#include "app/services/line_items/line_item_table_columns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/prefs/preferences.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::line_item_table_columns_test {
namespace {

using Column = LineItemTableColumn;

TEST(LineItemTableColumnsTest, EachColumnHasItsTitleDefaultAndLimits) {
  struct Case {
    Column column;
    const char* name;
    const char* title;
    double defaultWidth, minimum, maximum;
    bool right;
  };
  // The rows stand in column order, since the loop uses their index for lineItemTableColumnAt and
  // for the default widths.
  const Case cases[] = {
      {Column::name, "name", "Name", 360, 180, 720, false},
      {Column::quantity, "quantity", "Quantity", 96, 72, 180, true},
      {Column::unit, "unit", "Unit", 112, 80, 220, false},
      {Column::unitPrice, "unitPrice", "Unit price", 128, 96, 240, true},
      {Column::sources, "sources", "Sources", 96, 72, 160, false},
      {Column::margin, "margin", "Margin", 120, 92, 220, true},
      {Column::cost, "cost", "Total", 140, 100, 260, true},
      {Column::actions, "actions", "", 164, 120, 220, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& row = cases[i];
    SCOPED_TRACE(row.name);
    const LineItemTableColumnSpec& spec = lineItemTableColumnSpec(row.column);
    EXPECT_EQ(lineItemTableColumnAt(i), row.column);
    EXPECT_EQ(spec.name, row.name);
    EXPECT_EQ(lineItemTableHeaderLabel(row.column, false), row.title);
    EXPECT_EQ(spec.defaultWidth, row.defaultWidth);
    EXPECT_EQ(defaultLineItemTableColumnWidths()[i], row.defaultWidth);
    // -500 and 5000 lie outside the limits of each column here, so the clamp has to return the
    // limit itself.
    EXPECT_EQ(clampLineItemTableColumnWidth(row.column, -500), row.minimum);
    EXPECT_EQ(clampLineItemTableColumnWidth(row.column, 5000), row.maximum);
    EXPECT_EQ(spec.rightAligned, row.right);
  }
  EXPECT_EQ(lineItemTableHeaderLabel(Column::margin, true), "Markup");
}

TEST(LineItemTableColumnsTest, TheTableIsTheSumOfItsColumnsAndTheDragLaneLeadsIt) {
  const LineItemTableColumnWidths widths = defaultLineItemTableColumnWidths();
  // 360 + 96 + 112 + 128 + 96 + 120 + 140 + 164 = 1216, and the drag lane adds 24.
  EXPECT_EQ(lineItemTableWidth(widths, false), 1216);
  EXPECT_EQ(lineItemTableWidth(widths, true), 1240);
  EXPECT_EQ(lineItemTableColumnStart(widths, Column::name, true), 24);
  EXPECT_EQ(lineItemTableColumnStart(widths, Column::unitPrice, false), 360 + 96 + 112);
  // The last column starts its own width of 164 before the table's end, at 1076.
  EXPECT_EQ(lineItemTableColumnStart(widths, Column::actions, true), 24 + 1216 - 164);
}

TEST(LineItemTableColumnsTest, AScrollBringsACellInFromEitherSideAndStaysWhenItIsInView) {
  struct Case {
    const char* label;
    double start, end, offset, viewport, maxOffset;
    std::optional<double> target;
  };
  // A cell to the left is brought to the view's start, at offset 100. One to the right is brought
  // to its end: 840 - 400 = 440. In the last row 1240 - 400 = 840 passes the largest offset, so
  // 800 is used. No value means no scroll.
  const Case cases[] = {
      {"in view", 100, 200, 50, 400, 800, std::nullopt},
      {"left of the view", 100, 200, 150, 400, 800, 100},
      {"right of the view", 700, 840, 0, 400, 800, 440},
      {"clamped to the range", 1100, 1240, 0, 400, 800, 800},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(lineItemTableScrollTarget(row.start, row.end, row.offset, row.viewport, row.maxOffset), row.target);
  }
}

TEST(LineItemTableColumnsTest, StoredWidthsAreReadOverTheDefaultsAndClamped) {
  struct Case {
    const char* stored;
    double name, quantity;
  };
  // A width over the limit is cut, 1000 to 720, and one under it is raised, 10 to 72. Null reads
  // like a missing key, and an unknown key is passed over even with a string as its value.
  const Case cases[] = {
      {R"({"name": 1000})", 720, 96},
      {R"({"name": 420.5, "quantity": 10})", 420.5, 72},
      {R"({"name": null, "other": "ignored"})", 360, 96},
      {R"({})", 360, 96},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.stored);
    const LineItemTableColumnWidths widths = decodeLineItemTableColumnWidths(row.stored);
    EXPECT_EQ(widths[0], row.name);
    EXPECT_EQ(widths[1], row.quantity);
    // No row stores a width for the actions column, so it keeps its default.
    EXPECT_EQ(widths[7], 164);
  }
}

TEST(LineItemTableColumnsTest, StoredWidthsThatAreNoObjectOfNumbersAreRefusedWhole) {
  // One known column with a wrong type refuses the whole text, unlike null. Valid JSON that is no
  // object is refused as well.
  for (const char* stored : {R"({"name": "wide"})", "[360, 96]", "not json", R"("text")", R"({"unit": true})"}) {
    SCOPED_TRACE(stored);
    EXPECT_ANY_THROW((void)decodeLineItemTableColumnWidths(stored));
  }
}

TEST(LineItemTableColumnsTest, AllEightWidthsAreWrittenInColumnOrder) {
  LineItemTableColumnWidths widths = defaultLineItemTableColumnWidths();
  // Index 3 is unitPrice. Its 200 differs from the default, so the text shows that the value lands
  // under the right name.
  widths[3] = 200;
  // The exact text is compared, so the order of the keys and the form 360.0 are part of the check.
  EXPECT_EQ(encodeLineItemTableColumnWidths(widths),
            R"({"name":360.0,"quantity":96.0,"unit":112.0,"unitPrice":200.0,"sources":96.0,"margin":120.0,)"
            R"("cost":140.0,"actions":164.0})");
}

// Runs the stored-width functions to completion. Each helper call ends with its future done, so a
// test can read what the call before it wrote.
class LineItemTableStoredWidthsTest : public testing::Test {
 protected:
  static platform::Preferences preferences() { return test::runUntilComplete(platform::Preferences::open()); }
  static std::optional<LineItemTableColumnWidths> load() {
    return test::runUntilComplete(loadLineItemTableColumnWidths());
  }
  // Looks for the start of the warning; the detail after the colon is not compared.
  static bool warned() {
    const std::vector<std::string> lines = test::bufferedLogMessages();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Ignoring invalid line-item table column widths: ") != std::string::npos;
    });
  }
};

TEST_F(LineItemTableStoredWidthsTest, WidthsSurviveAReopenAndAnUnknownKeyIsDroppedAtTheNextWrite) {
  // With nothing stored the load gives no value rather than the defaults.
  EXPECT_EQ(load(), std::nullopt);
  test::runUntilComplete(
      preferences().setString(std::string(kLineItemTableColumnWidthsKey), R"({"name": 500, "legacy": 3})"));
  // Loading passes over legacy, and the array has no place for it, so the next write cannot carry
  // it on.
  std::optional<LineItemTableColumnWidths> widths = load();
  ASSERT_TRUE(widths);
  EXPECT_EQ((*widths)[0], 500);
  test::runUntilComplete(persistLineItemTableColumnWidths(*widths));
  // The reload follows the finished write, so the text read next is what the preferences hold
  // after it.
  test::runUntilComplete(preferences().reload());
  const std::string stored = preferences().getString(std::string(kLineItemTableColumnWidthsKey)).value_or("");
  EXPECT_EQ(stored.find("legacy"), std::string::npos);
  // The round trip has to give back all eight widths, not just the changed name.
  EXPECT_EQ(load(), widths);
}

TEST_F(LineItemTableStoredWidthsTest, AnInvalidStoredValueKeepsTheDefaultsAndWarns) {
  // Comes before the load, whose warning is then looked up among the buffered messages.
  test::useTelemetryInThisTest();
  test::runUntilComplete(preferences().setString(std::string(kLineItemTableColumnWidthsKey), R"({"name": "wide"})"));
  // A missing value also loads as nullopt, so the warning is what tells a refused text apart.
  EXPECT_EQ(load(), std::nullopt);
  EXPECT_TRUE(warned());
}

}  // namespace
}  // namespace tessarel::line_item_table_columns_test
