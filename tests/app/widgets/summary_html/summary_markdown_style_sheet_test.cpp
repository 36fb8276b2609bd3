/*
 * The one test sets four font sizes on a copy of the current theme, builds the markdown options
 * from it and checks them. Body, strong and emphasised text take the theme's body size as it is,
 * while headings are given relative to it.
 */
#include "app/widgets/summary_html/summary_markdown_style_sheet.h"

#include <gtest/gtest.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"

namespace tessarel {
namespace {

TEST(SummaryMarkdownStyleSheetTest, SetsTheSummaryInTheThemesBodyAndTitleSizes) {
  ThemeData theme = ThemeStyleProvider::currentTheme();
  theme.textTheme.bodyLarge.fontSize = 16;
  theme.textTheme.titleLarge.fontSize = 22;
  theme.textTheme.titleMedium.fontSize = 18;
  theme.textTheme.titleSmall.fontSize = 14;
  const MarkdownViewOptions options = summaryMarkdownStyleSheet(theme);
  EXPECT_EQ(options.body.fontSize, 16.0);
  EXPECT_EQ(options.strong.fontSize, 16.0);
  EXPECT_EQ(options.strong.fontWeight, 600);
  EXPECT_EQ(options.emphasis.fontSize, 16.0);
  // A heading's scale is its size divided by the body size: 22 / 16 is 1.375, and 14 / 16 is
  // 0.875, smaller than the body.
  EXPECT_DOUBLE_EQ(options.headingScale[0] * 16, 22.0);
  EXPECT_DOUBLE_EQ(options.headingScale[1] * 16, 18.0);
  EXPECT_DOUBLE_EQ(options.headingScale[2] * 16, 14.0);
  EXPECT_EQ(options.headingWeight, 600);
  EXPECT_EQ(options.headingLineHeight, 1.4);
  EXPECT_EQ(options.lineHeight, 1.6);
  EXPECT_EQ(options.blockSpacing, 12.0);
  EXPECT_EQ(options.indent, 20);
}

}  // namespace
}  // namespace tessarel
