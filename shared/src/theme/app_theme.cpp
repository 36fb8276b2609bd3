#include "shared/src/theme/app_theme.h"

#include <algorithm>

namespace tessarel {
namespace {

TextStyle withColor(TextStyle style, Color color) {
  style.color = color;
  return style;
}

}  // namespace

ThemeData AppTheme::getTheme(std::optional<Color> accent, std::optional<AppStyle> style, bool dark,
                             double fontSizeFactor) {
  return build(accent, dark ? Brightness::dark : Brightness::light, style.value_or(kDefaultAppStyle), fontSizeFactor);
}

ColorScheme AppTheme::buildColorScheme(Brightness brightness, Color seed) {
  ColorScheme scheme = ColorScheme::tonalSpot(seed, brightness);
  const bool light = brightness == Brightness::light;
  scheme.surface = light ? Color{0xFFFFFFFF} : Color{0xFF0A0A0A};
  scheme.surfaceContainerHighest = light ? Color{0xFFF3F4F6} : Color{0xFF262626};
  return scheme;
}

TextTheme AppTheme::buildTextTheme(Color textColor, AppStyle style, double factor) {
  const auto make = [&](double size, int weight, std::optional<double> spacing = std::nullopt) {
    TextStyle s;
    s.fontSize = size * factor;
    s.fontWeight = weight;
    s.letterSpacing = spacing;
    s.color = textColor;
    return s;
  };
  TextTheme t{
      .headlineLarge = make(32, 700, -0.5),
      .headlineMedium = make(28, 600, -0.3),
      .headlineSmall = make(24, 600),
      .titleLarge = make(20, 500),
      .titleMedium = make(16, 500),
      .titleSmall = make(14, 500),
      .bodyLarge = make(16, 400),
      .bodyMedium = make(14, 400),
      .bodySmall = make(12, 400),
      .labelLarge = make(14, 500),
      .labelMedium = make(12, 500),
      .labelSmall = make(11, 500),
  };
  if (style == AppStyle::cupertino) {
    for (TextStyle* s :
         {&t.headlineLarge, &t.headlineMedium, &t.headlineSmall, &t.titleLarge, &t.titleMedium, &t.titleSmall,
          &t.bodyLarge, &t.bodyMedium, &t.bodySmall, &t.labelLarge, &t.labelMedium, &t.labelSmall}) {
      s->fontFamilyFallback = {"SF Pro Text", "-apple-system", "BlinkMacSystemFont", "Helvetica Neue"};
    }
    t.headlineLarge.letterSpacing = t.headlineMedium.letterSpacing = t.headlineSmall.letterSpacing = -0.6;
    t.titleLarge.letterSpacing = -0.3;
  }
  return t;
}

ThemeData AppTheme::build(std::optional<Color> accent, Brightness brightness, AppStyle style, double fontSizeFactor) {
  const ColorScheme cs = buildColorScheme(brightness, accent.value_or(kDefaultSeedColor));
  const bool light = brightness == Brightness::light;
  const bool cupertino = style == AppStyle::cupertino;
  const bool neumorphic = style == AppStyle::neumorphic;
  const bool material = !cupertino && !neumorphic;

  ThemeData th;
  th.brightness = brightness;
  th.style = style;
  th.colorScheme = cs;
  th.textTheme = buildTextTheme(cs.onSurface, style, fontSizeFactor);
  th.primaryTextTheme = buildTextTheme(cs.onPrimary, style, fontSizeFactor);
  const TextTheme& tt = th.textTheme;

  th.scaffoldBackgroundColor = th.canvasColor = cupertino && light ? cs.surfaceContainerLowest : cs.surface;
  th.shadowColor = cs.shadow;
  th.dividerColor = neumorphic ? kTransparent : cupertino ? cs.outline.withOpacity(0.18) : cs.outlineVariant;
  th.hintColor = cs.onSurfaceVariant;
  th.focusColor = cs.primary.withOpacity(0.12);
  th.hoverColor = cs.primary.withOpacity(0.08);
  th.splashColor = cs.primary.withOpacity(0.12);
  th.highlightColor = cs.primary.withOpacity(0.08);
  th.iconTheme = {24, cs.onSurface};
  th.primaryIconTheme = {24, cs.onPrimary};

  // Shapes that differ by style.
  const BorderRadius buttonShape = cupertino ? AppShape::pillBorder : AppShape::smBorder;
  const BorderRadius menuShape = cupertino ? AppShape::lgBorder : AppShape::mdBorder;
  const BorderRadius inputRadius = material ? AppShape::smBorder : AppShape::mdBorder;
  const double sheetRadius = material ? 16 : 24;

  TextStyle appBarTitle = tt.titleLarge;
  if (cupertino) {
    appBarTitle.fontWeight = 600;
    appBarTitle.letterSpacing = -0.4;
  }
  th.appBarTheme = {
      .backgroundColor = cupertino ? kTransparent : cs.surface,
      .foregroundColor = cs.onSurface,
      .surfaceTintColor = cupertino ? kTransparent : cs.surfaceTint,
      .elevation = 0,
      .scrolledUnderElevation = cupertino ? 0.0 : 1.0,
      .iconTheme = {24, cs.onSurface},
      .actionsIconTheme = {24, cs.onSurfaceVariant},
      .titleTextStyle = appBarTitle,
      .darkStatusBarIcons = light,
  };
  th.tabBarTheme = {cs.primary, material ? cs.outlineVariant : kTransparent, cs.primary, cs.onSurfaceVariant,
                    tt.labelLarge};
  th.navigationBarTheme = {cs.surfaceContainer,
                           cs.secondaryContainer,
                           cs.onSecondaryContainer,
                           cs.onSurfaceVariant,
                           cs.onSecondaryContainer,
                           cs.onSurfaceVariant,
                           0,
                           AppShape::pillBorder,
                           tt.labelSmall};
  th.navigationRailTheme = {cs.surfaceContainerLow,
                            cs.secondaryContainer,
                            cs.primary,
                            cs.onSurfaceVariant,
                            cs.onSecondaryContainer,
                            cs.onSurfaceVariant,
                            0,
                            AppShape::pillBorder,
                            tt.labelSmall};
  th.drawerTheme = {cs.surfaceContainerLow, 8, BorderRadius{0, sheetRadius, sheetRadius, 0}};

  th.cardTheme = {
      .color = light        ? cs.surface
               : neumorphic ? cs.surfaceContainerHigh
                            : cs.surfaceContainerLow,
      .shadowColor = neumorphic ? kTransparent : cs.shadow.withOpacity(0.1),
      .surfaceTintColor = kTransparent,
      .elevation = cupertino ? 0.0 : 1.0,
      .margin = EdgeInsets::all(4),
      .shape = cupertino ? AppShape::lgBorder : AppShape::mdBorder,
  };
  th.dialogTheme = {cs.surfaceContainerHigh, kTransparent, 6, material ? AppShape::lgBorder : AppShape::xlBorder,
                    tt.bodyMedium};
  th.bottomSheetTheme = {cs.surfaceContainerLow, kTransparent, 3, BorderRadius{sheetRadius, sheetRadius, 0, 0},
                         tt.bodyMedium};
  th.popupMenuTheme = {cs.surface, kTransparent, 3, menuShape, tt.bodyMedium};
  th.menuTheme = {cs.surface, kTransparent, 3, menuShape, tt.bodyMedium};
  th.dropdownMenuTheme = {
      .textStyle = tt.bodyMedium,
      .menu = {cs.surfaceContainerHigh, kTransparent, 3, menuShape, tt.bodyMedium},
      .fieldFillColor = cs.surface,
      .fieldBorder = {cupertino ? AppShape::mdBorder : AppShape::smBorder,
                      cupertino ? std::nullopt : std::optional<BoxBorder>(BoxBorder{cs.outlineVariant, 1})},
  };
  th.tooltipTheme.decoration = BoxDecoration{cs.inverseSurface, std::nullopt, AppShape::xsBorder, {}, false};
  th.tooltipTheme.textStyle = withColor(tt.bodySmall, cs.onInverseSurface);
  th.snackBarTheme = {
      cs.inverseSurface, cs.inversePrimary, withColor(tt.bodyMedium, cs.onInverseSurface), 6, AppShape::smBorder, 12};

  const auto line = [&](Color color, double width) { return InputBorderData{inputRadius, BoxBorder{color, width}}; };
  const InputBorderData noLine{inputRadius, std::nullopt};
  th.inputDecorationTheme = {
      .fillColor = light ? cs.surfaceContainerLow : cs.surfaceContainer,
      .contentPadding = EdgeInsets::symmetric(16, 12),
      .labelStyle = withColor(tt.bodyMedium, cs.onSurfaceVariant),
      .floatingLabelStyle = withColor(tt.bodySmall, cs.primary),
      .hintStyle = withColor(tt.bodyMedium, cs.onSurfaceVariant),
      .errorStyle = withColor(tt.bodySmall, cs.error),
      .enabledBorder = material ? line(cs.outlineVariant, 1) : noLine,
      .focusedBorder = line(cs.primary, 1.5),
      .errorBorder = line(cs.error, 1),
      .focusedErrorBorder = line(cs.error, 1.5),
      .disabledBorder = material ? line(cs.outlineVariant.withOpacity(0.38), 1) : noLine,
  };
  th.textSelectionTheme = {cs.primary, cs.primary.withOpacity(0.3), cs.primary};

  const EdgeInsets wide = EdgeInsets::symmetric(24, 12);
  th.elevatedButtonTheme = {cs.surfaceContainerHigh, cs.primary, 1, buttonShape, wide, std::nullopt, tt.labelLarge};
  th.filledButtonTheme = {cs.primary, cs.onPrimary, 0, buttonShape, wide, std::nullopt, tt.labelLarge};
  th.outlinedButtonTheme = {kTransparent, cs.primary, 0, buttonShape, wide, BoxBorder{cs.outline, 1}, tt.labelLarge};
  th.textButtonTheme = {kTransparent, cs.primary,   0, buttonShape, EdgeInsets::symmetric(12, 8),
                        std::nullopt, tt.labelLarge};
  th.floatingActionButtonTheme = {cs.primaryContainer,
                                  cs.onPrimaryContainer,
                                  6,
                                  cupertino ? AppShape::pillBorder : AppShape::lgBorder,
                                  EdgeInsets{},
                                  std::nullopt,
                                  tt.labelLarge};

  th.switchTheme = {cs.onPrimary, cs.onSurfaceVariant, cs.primary, cs.outline, kTransparent, cs.outline};
  th.checkboxTheme = {cs.primary, kTransparent, cs.onPrimary, AppShape::xsBorder, BoxBorder{cs.outline, 1.5}};
  th.radioSelectedFill = cs.primary;
  th.radioFill = cs.onSurfaceVariant;
  th.sliderTheme = {cs.primary, cs.surfaceContainerHighest,
                    cs.primary, cs.primary.withOpacity(0.12),
                    cs.primary, withColor(tt.labelMedium, cs.onPrimary)};
  th.progressIndicatorTheme = {cs.primary, cs.surfaceContainerHighest, cs.surfaceContainerHigh, 4};

  th.chipTheme = {
      .backgroundColor = cs.surfaceContainerLow,
      .disabledColor = cs.surfaceContainerLowest,
      .selectedColor = cs.secondaryContainer,
      .padding = EdgeInsets::symmetric(8, 4),
      .shape = material ? AppShape::smBorder : AppShape::pillBorder,
      .side = material ? std::optional<BoxBorder>(BoxBorder{cs.outlineVariant, 1}) : std::nullopt,
      .labelStyle = withColor(tt.labelMedium, cs.onSurface),
      .secondaryLabelStyle = withColor(tt.labelMedium, cs.onSecondaryContainer),
      .elevation = 0,
      .pressElevation = 1,
      .iconTheme = {18, cs.onSurfaceVariant},
  };
  th.badgeTheme = {cs.error, cs.onError, withColor(tt.labelSmall, cs.onError), 6, 16, EdgeInsets::symmetric(4, 0)};
  th.dividerTheme = {th.dividerColor, neumorphic ? 0.0 : cupertino ? 0.5 : 1.0, 0};
  th.listTileTheme = {
      .shape = cupertino ? AppShape::mdBorder : AppShape::smBorder,
      .selectedColor = cs.onSecondaryContainer,
      .iconColor = cs.onSurfaceVariant,
      .textColor = cs.onSurface,
      .tileColor = kTransparent,
      .selectedTileColor = cs.secondaryContainer.withOpacity(0.3),
      .titleTextStyle = tt.bodyLarge,
      .subtitleTextStyle = withColor(tt.bodyMedium, cs.onSurfaceVariant),
      .leadingAndTrailingTextStyle = tt.labelSmall,
  };
  th.dataTableTheme.decoration =
      BoxDecoration{cs.surface,
                    BoxBorder{material ? cs.outlineVariant : cs.outlineVariant.withOpacity(0.5), 1},
                    material ? AppShape::smBorder : AppShape::mdBorder,
                    {},
                    false};
  th.dataTableTheme.selectedRowColor = cs.secondaryContainer.withOpacity(0.3);
  th.dataTableTheme.headingRowColor = cs.surfaceContainerLow;
  th.dataTableTheme.dataTextStyle = tt.bodyMedium;
  th.dataTableTheme.headingTextStyle = tt.labelLarge;
  th.scrollbarTheme.thumbColor = cs.onSurfaceVariant.withOpacity(0.4);
  th.scrollbarTheme.activeThumbColor = cs.onSurfaceVariant.withOpacity(0.7);
  th.scrollbarTheme.trackColor = cs.outline.withOpacity(0.2);

  th.shapes = AppShapes::defaults();
  th.elevations = AppElevations::defaults();
  th.agentUiColorsExtension = AppAgentUiColorsExtension::fromColorScheme(cs);
  th.semanticColorsExtension = AppSemanticColorsExtension::forBrightness(brightness);
  th.decorations = AppDecorations(cs, style, brightness);
  return th;
}

TextStyle AppTheme::monoStyle(double fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.fontFamily = "monospace";
  s.fontFeatures = {FontFeature{"tnum", 1}};
  return s;
}

std::array<Color, 2> AppTheme::getHeaderGradientFromColor(Color color) {
  const HslColor hsl = HslColor::fromColor(color);
  return {hsl.withLightness(hsl.lightness * 0.6).toColor(), hsl.withLightness(hsl.lightness * 0.8).toColor()};
}

AppSemanticColors semanticColors(const ThemeData& theme) {
  return theme.semanticColorsExtension ? theme.semanticColorsExtension->colors : AppSemanticColors::light();
}

AppAgentUiColors agentUiColors(const ThemeData& theme) {
  return theme.agentUiColorsExtension ? theme.agentUiColorsExtension->colors
                                      : AppAgentUiColors::fromColorScheme(theme.colorScheme);
}

AppDecorations dec(const ThemeData& theme) {
  return theme.decorations ? *theme.decorations
                           : AppDecorations(theme.colorScheme, AppStyle::cupertino, theme.colorScheme.brightness);
}

}  // namespace tessarel
