/*
 * Checks how the editor's colours, padding and sizes are derived from a theme and the available
 * width, as plain values without a window. Expected colours are read from the same theme's scheme,
 * so the tests fix which role each part uses and keep passing when a palette changes. The sizes of
 * the strip and the line spacing don't depend on the theme and are checked as numbers.
 */
#include "shared/src/widgets/markdown_editor/markdown_editor_look.h"

#include <gtest/gtest.h>

#include "shared/src/theme/app_theme.h"

namespace tessarel {
namespace {

// Everything but the brightness is fixed, so a light and a dark theme from here differ by that one
// input.
ThemeData theme(Brightness brightness) { return AppTheme::build(std::nullopt, brightness, kDefaultAppStyle, 1.0); }

TEST(MarkdownEditorLookTest, TheBoxIsOutlinedAndRoundedOnTheLowestSurfaceInALightTheme) {
  const ThemeData light = theme(Brightness::light);
  const MarkdownEditorLook look = markdownEditorLookFor(light, 800);
  EXPECT_EQ(look.box.color, light.colorScheme.surfaceContainerLowest);
  // Stops the test if there is no border, since the next lines dereference it.
  ASSERT_TRUE(look.box.border.has_value());
  EXPECT_EQ(look.box.border->width, 1);
  EXPECT_EQ(look.box.border->color, light.colorScheme.outline.withOpacity(0.5));
  EXPECT_EQ(look.box.radius, BorderRadius::circular(8));
  EXPECT_TRUE(look.box.shadows.empty());
}

TEST(MarkdownEditorLookTest, TheBoxIsOnTheSurfaceInADarkTheme) {
  const ThemeData dark = theme(Brightness::dark);
  EXPECT_EQ(markdownEditorLookFor(dark, 800).box.color, dark.colorScheme.surface);
}

struct PaddingCase {
  double width;
  bool compact;
  EdgeInsets padding;
};

// The limit itself is not compact: 600 still gets 16 by 12. The case 599.5 shows that the width is
// compared unrounded, as rounding it to 600 first would give the wide padding.
TEST(MarkdownEditorLookTest, BelowSixHundredWideThePaddingIsCompact) {
  const ThemeData light = theme(Brightness::light);
  for (const PaddingCase& c :
       {PaddingCase{1200, false, EdgeInsets::symmetric(16, 12)}, PaddingCase{600, false, EdgeInsets::symmetric(16, 12)},
        PaddingCase{599.5, true, EdgeInsets::symmetric(10, 8)}, PaddingCase{320, true, EdgeInsets::symmetric(10, 8)}}) {
    const MarkdownEditorLook look = markdownEditorLookFor(light, c.width);
    EXPECT_EQ(look.compact, c.compact) << c.width;
    EXPECT_EQ(look.padding, c.padding) << c.width;
  }
}

TEST(MarkdownEditorLookTest, TheToolbarColoursComeFromTheScheme) {
  const ThemeData light = theme(Brightness::light);
  const ColorScheme& scheme = light.colorScheme;
  const MarkdownEditorLook look = markdownEditorLookFor(light, 800);
  EXPECT_EQ(look.toolbar, dec(light).solidSurface(scheme.surfaceContainerLow));
  EXPECT_EQ(look.activeButton,
            (BoxDecoration{.color = scheme.primary.withOpacity(0.12), .radius = AppShape::xsBorder}));
  // An inactive button paints nothing but keeps the radius of an active one, so only the fill
  // differs between the two states.
  EXPECT_EQ(look.inactiveButton.color, kTransparent);
  EXPECT_EQ(look.inactiveButton.radius, AppShape::xsBorder);
  EXPECT_EQ(look.activeContent, scheme.primary);
  EXPECT_EQ(look.inactiveContent, scheme.onSurface.withOpacity(0.65));
  EXPECT_EQ(look.divider, scheme.outline.withOpacity(0.4));
  EXPECT_EQ(look.cursor, scheme.primary);
  EXPECT_EQ(look.selection, scheme.primary.withOpacity(0.25));
  EXPECT_EQ(look.link, scheme.primary);
  EXPECT_EQ(look.codeBackground, scheme.surfaceContainerHighest);
  EXPECT_EQ(look.body, light.textTheme.bodyMedium);
}

// The numbers depend on each other: a 30 high button leaves 6 pixels of the 36 high strip, and a
// divider takes 9 across, its 1 pixel line with a margin of 4 on each side.
TEST(MarkdownEditorLookTest, TheSizesOfTheStrip) {
  EXPECT_EQ(MarkdownEditorLook::kToolbarHeight, 36);
  EXPECT_EQ(MarkdownEditorLook::kButtonSize, 30);
  EXPECT_EQ(MarkdownEditorLook::kLabelButtonWidth, 32);
  EXPECT_EQ(MarkdownEditorLook::kIconSize, 16);
  EXPECT_EQ(MarkdownEditorLook::kLabelSize, 11);
  EXPECT_EQ(MarkdownEditorLook::kDividerWidth, 1);
  EXPECT_EQ(MarkdownEditorLook::kDividerHeight, 20);
  EXPECT_EQ(MarkdownEditorLook::kDividerMargin, 4);
  EXPECT_EQ(MarkdownEditorLook::kToolbarGap, 4);
}

// The target height is 1.5 times the font size, so 21 for 14 px and 15 for 10 px. The third value
// is the whole extra height and equals the first two together: 21 - 16 = 5 splits into 2 and 3.
// For 15 - 20 the result is held at 0 rather than going negative.
TEST(MarkdownEditorLookTest, LinesAreOneAndAHalfTimesTheFontSizeWithTheLeadingSplit) {
  // 14 px text in a font whose own line is 17 high: 4 more pixels, 2 above and 2 below.
  EXPECT_EQ(lineSpacingFor(14, 17), (LineSpacing{2, 2, 4}));
  // An odd extra pixel goes below.
  EXPECT_EQ(lineSpacingFor(14, 16), (LineSpacing{2, 3, 5}));
  // A font taller than the line gets no extra leading.
  EXPECT_EQ(lineSpacingFor(10, 20), (LineSpacing{0, 0, 0}));
}

}  // namespace
}  // namespace tessarel
