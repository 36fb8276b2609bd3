/*
 * Checks that the reports workspace lays one fixed set of colours over the app's theme, whether
 * that theme is light or dark. For each brightness it builds the app's theme, derives the palette
 * from it and compares the derived colours with literal values. It then compares brightness, font
 * sizes and the error colour with the base, which the palette must carry through unchanged.
 */
#include "app/screens/reports/report_workspace_palette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/app_theme.h"

namespace tessarel::report_workspace_palette_test {
namespace {

TEST(ReportWorkspacePaletteTest, AnAmberAccentOnWhiteAndLightGreysOverTheAppsTheme) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    // Both rounds run the same checks, so the trace tells which brightness a failure came from.
    SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
    const ThemeData base = AppTheme::build(std::nullopt, brightness, kDefaultAppStyle, 1.0);
    const ThemeData palette = ReportWorkspacePalette::theme(base);
    const ColorScheme& scheme = palette.colorScheme;
    struct Case {
      std::string role;
      Color got;
      Color wanted;
    };
    // The wanted colours don't depend on the brightness, so a dark base must give the same light
    // surfaces and dark ink. Selection is the accent F5B301 at alpha 0x38, about 22 percent. The
    // body colour is dereferenced, so the palette has to set one.
    for (const Case& row : std::vector<Case>{
             {"primary", scheme.primary, Color{0xFFF5B301}},
             {"on primary", scheme.onPrimary, Color{0xFF231F04}},
             {"primary container", scheme.primaryContainer, Color{0xFFFDF3D7}},
             {"ink", scheme.onSurface, Color{0xFF1C2330}},
             {"body ink", *palette.textTheme.bodyMedium.color, Color{0xFF1C2330}},
             {"secondary ink", scheme.onSurfaceVariant, Color{0xFF5B6472}},
             {"surface", scheme.surface, Color{0xFFFFFFFF}},
             {"lowest container", scheme.surfaceContainerLowest, Color{0xFFFFFFFF}},
             {"low container", scheme.surfaceContainerLow, Color{0xFFFAFBFC}},
             {"container", scheme.surfaceContainer, Color{0xFFF4F5F7}},
             {"high container", scheme.surfaceContainerHigh, Color{0xFFEEF1F5}},
             {"page", palette.scaffoldBackgroundColor, Color{0xFFF4F5F7}},
             {"outline", scheme.outline, Color{0xFFE3E6EA}},
             {"outline variant", scheme.outlineVariant, Color{0xFFE3E6EA}},
             {"hint", palette.hintColor, Color{0xFF8A93A3}},
             {"tertiary", scheme.tertiary, Color{0xFFD97706}},
             {"selection", palette.textSelectionTheme.selectionColor, Color{0x38F5B301}},
             {"handles", palette.textSelectionTheme.selectionHandleColor, Color{0xFFF5B301}},
             {"input fill", palette.inputDecorationTheme.fillColor, Color{0xFFFFFFFF}},
         }) {
      EXPECT_EQ(row.got, row.wanted) << row.role;
    }
    EXPECT_EQ(palette.filledButtonTheme.shape, BorderRadius::circular(8));
    EXPECT_EQ(palette.outlinedButtonTheme.outline, (BoxBorder{.color = Color{0xFFE3E6EA}, .width = 1}));
    // The palette keeps a dark base marked as dark even though its surfaces turn white.
    EXPECT_EQ(palette.brightness, base.brightness) << "the rest is the app's";
    EXPECT_EQ(palette.textTheme.bodyMedium.fontSize, base.textTheme.bodyMedium.fontSize);
    EXPECT_EQ(palette.inputDecorationTheme.hintStyle.fontSize, base.textTheme.bodyMedium.fontSize);
    EXPECT_EQ(palette.colorScheme.error, base.colorScheme.error);
  }
}

}  // namespace
}  // namespace tessarel::report_workspace_palette_test
