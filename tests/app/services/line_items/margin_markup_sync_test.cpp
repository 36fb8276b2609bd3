/*
 * Checks the two-way link between a margin field and a markup field, both holding percentages as
 * text. Typing in one makes the sync compute and write the other, and that write reports a change
 * straight back to the sync, which must not answer it. The fixture imitates such fields and counts
 * the writes the sync makes.
 */
#include "app/services/line_items/margin_markup_sync.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessarel::margin_markup_sync_test {
namespace {

// The two fields of a dialog: setting a text notifies the sync at once, as a text field's change signal does.
struct Fields {
  std::string margin = "0";
  std::string markup = "0";
  int marginWrites = 0;
  int markupWrites = 0;
  std::unique_ptr<MarginMarkupSync> sync;

  Fields() {
    // The callbacks capture this, so a Fields must stay where it was built. They also use sync,
    // which is still null while make_unique runs, so the sync must not write a field from its
    // constructor.
    sync = std::make_unique<MarginMarkupSync>(
        [this](const std::string& text) {
          ++marginWrites;
          margin = text;
          sync->marginChanged(text);
        },
        [this](const std::string& text) {
          ++markupWrites;
          markup = text;
          sync->markupChanged(text);
        });
  }
  void typeMargin(const std::string& text) {
    // Sets the text without counting, so marginWrites holds the sync's own writes alone.
    margin = text;
    sync->marginChanged(text);
  }
  void typeMarkup(const std::string& text) {
    markup = text;
    sync->markupChanged(text);
  }
};

TEST(MarginMarkupSyncTest, TypingOneFieldWritesTheOtherOnceWithoutAnEcho) {
  // Markup is margin / (100 - margin) * 100: 20 / 80 gives 25, and -10 / 110 gives -9.09.
  const struct {
    const char* margin;
    const char* markup;
  } pairs[] = {{"20", "25"}, {"50", "100"}, {"0", "0"}, {"-10", "-9.09"}, {"30", "42.86"}, {"99.5", "19900"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.margin);
    Fields fields;
    fields.typeMargin(pair.margin);
    EXPECT_EQ(fields.markup, pair.markup);
    EXPECT_EQ(fields.margin, pair.margin) << "the markup write does not come back";
    EXPECT_EQ(fields.marginWrites, 0);
  }
  // The other way, margin is markup / (100 + markup) * 100: 1000 / 1100 gives 90.91. Blanks around
  // the number and exponents are accepted.
  const struct {
    const char* markup;
    const char* margin;
  } reverse[] = {{"25", "20"}, {"100", "50"}, {"0", "0"}, {" 42.86 ", "30"}, {"1e3", "90.91"}};
  for (const auto& pair : reverse) {
    SCOPED_TRACE(pair.markup);
    Fields fields;
    fields.typeMarkup(pair.markup);
    EXPECT_EQ(fields.margin, pair.margin);
    EXPECT_EQ(fields.markupWrites, 0);
  }
}

TEST(MarginMarkupSyncTest, TextOutsideTheLimitsLeavesTheOtherFieldAlone) {
  // At 100 the divisor is zero and beyond it negative, so no markup is written. "12%" fails
  // because the whole text has to be a number.
  for (const char* margin : {"100", "120", "", "abc", "12%"}) {
    SCOPED_TRACE(margin);
    Fields fields;
    fields.typeMargin(margin);
    EXPECT_EQ(fields.markupWrites, 0);
    EXPECT_EQ(fields.markup, "0");
  }
  // Even -0.01 is refused, although a negative margin is accepted and writes a negative markup.
  for (const char* markup : {"-10", "", "x", "-0.01"}) {
    SCOPED_TRACE(markup);
    Fields fields;
    fields.typeMarkup(markup);
    EXPECT_EQ(fields.marginWrites, 0);
    EXPECT_EQ(fields.margin, "0");
  }
}

TEST(MarginMarkupSyncTest, TheEditFormOpensWithTheMarkupOfTheStoredMargin) {
  // The stored margin is a fraction, not a percentage: 0.25 / 0.75 gives 33.33. A missing margin,
  // or one of 1 or more, opens as "0".
  EXPECT_EQ(markupTextForMargin(0.25), "33.33");
  EXPECT_EQ(markupTextForMargin(std::nullopt), "0");
  EXPECT_EQ(markupTextForMargin(1), "0");
  EXPECT_EQ(markupTextForMargin(1.2), "0");
  EXPECT_EQ(markupTextForMargin(0.2), "25");
}

TEST(MarginMarkupSyncTest, FieldTextHasTwoDecimalsAtMostAndNoTrailingZeros) {
  const struct {
    double value;
    // Zeros are dropped after the decimal point alone, so 100 keeps its own, while 0.001 rounds to
    // 0.00 and shrinks to "0".
    const char* text;
  } cases[] = {{25, "25"}, {42.5, "42.5"}, {33.333, "33.33"}, {0, "0"}, {100, "100"}, {10.005, "10.01"}, {0.001, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(percentFieldText(c.value), c.text);
  }
}

}  // namespace
}  // namespace tessarel::margin_markup_sync_test
