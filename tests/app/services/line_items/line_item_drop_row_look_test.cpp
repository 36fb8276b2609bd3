#include "app/services/line_items/line_item_drop_row_look.h"

#include <gtest/gtest.h>

namespace tessarel::line_item_drop_row_look_test {
namespace {

TEST(LineItemDropRowLookTest, TheRowShowsWhatADropWouldDoOrThatItIsRefused) {
  ColorScheme scheme;
  scheme.primary = Color{0xFF112233};
  scheme.error = Color{0xFFAA0000};
  scheme.secondaryContainer = Color{0xFF00BB00};
  using enum LineItemDropIntent;
  struct Case {
    const char* label;
    LineItemDropRowInputs inputs;
    std::uint32_t border;
    std::uint32_t fill;
    const char* line;  // the insertion line's edge, or "-"
    bool badge;
    bool handleActive;
  };
  const Case cases[] = {
      {"at rest", {}, 0, 0, "-", false, false},
      {"hovered", {.hovered = true}, 0xAA112233, 0x1C112233, "-", false, true},
      {"a refused drag over it", {.refusedDragOver = true}, 0xAAAA0000, 0, "-", false, false},
      {"a drag that would make children", {.intent = makeChild}, 0xAA112233, 0x2A00BB00, "-", true, true},
      {"a drag placing above", {.intent = above}, 0, 0, "_LineItemDropPosition.above", false, true},
      {"a drag placing below while hovered",
       {.hovered = true, .intent = below},
       0xAA112233,
       0x1C112233,
       "_LineItemDropPosition.below",
       false,
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    LineItemDropRowLook look = lineItemDropRowLook(row.inputs, scheme);
    EXPECT_EQ(look.border.argb, row.border);
    EXPECT_EQ(look.fill.argb, row.fill);
    EXPECT_EQ(look.line ? toString(*look.line) : "-", row.line);
    EXPECT_EQ(look.badge, row.badge);
    EXPECT_EQ(look.handleActive, row.handleActive);
  }
}

TEST(LineItemDropRowLookTest, InsertionLinesStartPastTheHandleLaneOnlyInThePointerLayout) {
  ColorScheme scheme;
  EXPECT_EQ(lineItemDropRowLook({.intent = LineItemDropIntent::above}, scheme).lineInset, 24);
  EXPECT_EQ(lineItemDropRowLook({.intent = LineItemDropIntent::above, .touch = true}, scheme).lineInset, 0);
}

}  // namespace
}  // namespace tessarel::line_item_drop_row_look_test
