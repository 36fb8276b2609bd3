/*
 * Checks theme helpers that turn a ThemeData into chip and card radii, borders, colours and short
 * texts. Each test builds its own theme, sets the fields that matter, and compares the helper's
 * answer with a literal or with a value from the shared theme code. Nothing is carried from one
 * test to the next, and no window is opened.
 */
#include "hub/shared/cadix/cadix_theme.h"

#include <gtest/gtest.h>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"

namespace cadix {
namespace {

using tessarel::BorderRadius;
using tessarel::Color;
using tessarel::ThemeData;

TEST(CadixThemeTest, RadiiAndBordersFollowTheChipAndCardStyles) {
  ThemeData theme;
  // Unset explicitly, so the two checks for a missing side and border don't hang on the chip
  // theme's default.
  theme.chipTheme.side = std::nullopt;
  theme.chipTheme.shape = BorderRadius::circular(6);
  theme.cardTheme.shape = BorderRadius::circular(20);
  EXPECT_FALSE(cadixChipSide(theme));
  EXPECT_FALSE(cadixChipBorder(theme));
  EXPECT_EQ(cadixChromeRadius(theme), BorderRadius::circular(6));
  EXPECT_EQ(cadixCardRadius(theme), BorderRadius::circular(20));

  // Unequal corners are no plain radius.
  theme.chipTheme.side = tessarel::BoxBorder{.color = Color{0xFF112233}, .width = 1.5};
  theme.chipTheme.shape = BorderRadius{8, 8, 0, 0};
  theme.cardTheme.shape = BorderRadius{12, 0, 12, 0};
  EXPECT_EQ(cadixChipBorder(theme)->width, 1.5);
  // With corners of 8, 8, 0, 0 the chrome takes the pill shape, not the larger corner.
  EXPECT_EQ(cadixChromeRadius(theme), tessarel::AppShape::pillBorder);
  EXPECT_EQ(cadixChromeRadius(theme).topLeft, 999);
  // The theme's own shape also starts with 12, so only the next comparison, of all the corners,
  // proves the fallback.
  EXPECT_EQ(cadixCardRadius(theme).topLeft, 12);
  EXPECT_EQ(cadixCardRadius(theme), tessarel::AppShape::mdBorder);

  const CadixHatchDecoration hatch = cadixHatchDecoration(Color{0x24000000}, Color{0xFF000000});
  EXPECT_EQ(hatch.leftBorderWidth, 2.8);
}

TEST(CadixThemeTest, ConfidenceRoundsHalfAwayAndColoursByTheUnroundedValue) {
  const ThemeData theme;
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  // 87.5 is an exact half in binary, so this really tests the tie.
  EXPECT_EQ(cadixConfidenceText(0.875), "confidence 88%");
  EXPECT_EQ(cadixConfidenceColor(theme, 0.875), palette.info);
  EXPECT_EQ(cadixConfidenceText(0.5999), "confidence 60%");
  // 0.5999 prints the same 60% as 0.6, yet stays below the info threshold.
  EXPECT_EQ(cadixConfidenceColor(theme, 0.5999), palette.warning);
  EXPECT_EQ(cadixConfidenceText(0.6), "confidence 60%");
  EXPECT_EQ(cadixConfidenceColor(theme, 0.6), palette.info);
  // Half a percent goes up to 1; rounding ties to even would print 0%.
  EXPECT_EQ(cadixConfidenceText(0.005), "confidence 1%");
  EXPECT_EQ(cadixConfidenceText(0), "confidence 0%");
  EXPECT_EQ(palette.info, Color{0xFF3B82F6});
}

TEST(CadixThemeTest, ChipVariantsPickTheirColoursAndTints) {
  ThemeData theme;
  // Distinct scheme colours show which variants follow the scheme: set takes primary and bad takes
  // error, while ai, ok and warn keep fixed colours.
  theme.colorScheme.primary = Color{0xFF336699};
  theme.colorScheme.error = Color{0xFFB00020};
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::ai).text, Color{0xFF3B82F6});
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::ai).tint, Color{0xFF3B82F6}.withOpacity(0.10));
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::ok).text, Color{0xFF10B981});
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::ok).tint, Color{0xFF10B981}.withOpacity(0.12));
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::warn).text, Color{0xFFF59E0B});
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::set).tint, Color{0xFF336699}.withOpacity(0.10));
  EXPECT_EQ(cadixChipColors(theme, CadixChipVariant::bad).text, Color{0xFFB00020});
}

TEST(CadixThemeTest, TheSourceTrailJoinsItsSourcesAndListsThemALine) {
  EXPECT_EQ(cadixSourceTrailText({"a", "b"}), "why? · a, b");
  EXPECT_EQ(cadixSourceTrailTooltip({"a", "b"}), "a\nb");
  // Without sources the "why?" lead goes too.
  EXPECT_EQ(cadixSourceTrailText({}), "");
}

}  // namespace
}  // namespace cadix
