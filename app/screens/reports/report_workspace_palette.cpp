/*
 * Derives the workspace's theme by copying the app's theme and overwriting chosen parts of the
 * copy. The palette above the function is private to this file, so a colour is changed here once
 * and reaches each slot that uses it. What is not assigned, such as the error colour or the font
 * sizes, comes through from the base unchanged.
 */
#include "app/screens/reports/report_workspace_palette.h"

namespace tessarel {
namespace {

constexpr Color kAccent{0xFFF5B301};
constexpr Color kOnAccent{0xFF231F04};
constexpr Color kAccentContainer{0xFFFDF3D7};
constexpr Color kInk{0xFF1C2330};
constexpr Color kSecondaryInk{0xFF5B6472};
constexpr Color kContainerLow{0xFFFAFBFC};
constexpr Color kContainer{0xFFF4F5F7};
constexpr Color kContainerHigh{0xFFEEF1F5};
constexpr Color kLine{0xFFE3E6EA};
constexpr Color kHint{0xFF8A93A3};
constexpr Color kTertiary{0xFFD97706};
// An alpha out of 255, so 56 is about 22 % and the selected text stays readable through the
// accent.
constexpr int kSelectionAlpha = 56;
constexpr double kButtonRadius = 8;

void inkText(TextTheme& text) {
  // The list holds pointers so that the colour lands in the theme's own styles; a list of values
  // would colour copies and leave the theme as it was.
  for (TextStyle* style : {&text.headlineLarge, &text.headlineMedium, &text.headlineSmall, &text.titleLarge,
                           &text.titleMedium, &text.titleSmall, &text.bodyLarge, &text.bodyMedium, &text.bodySmall,
                           &text.labelLarge, &text.labelMedium, &text.labelSmall}) {
    style->color = kInk;
  }
}

}  // namespace

ThemeData ReportWorkspacePalette::theme(const ThemeData& base) {
  // A copy, because the base is the app's theme and must keep its own colours outside the
  // workspace.
  ThemeData theme = base;
  ColorScheme& scheme = theme.colorScheme;
  scheme.primary = kAccent;
  scheme.onPrimary = kOnAccent;
  scheme.primaryContainer = kAccentContainer;
  scheme.onPrimaryContainer = kInk;
  scheme.onSurface = kInk;
  scheme.onSurfaceVariant = kSecondaryInk;
  scheme.surface = kWhite;
  scheme.surfaceContainerLowest = kWhite;
  scheme.surfaceContainerLow = kContainerLow;
  scheme.surfaceContainer = kContainer;
  scheme.surfaceContainerHigh = kContainerHigh;
  scheme.outline = kLine;
  scheme.outlineVariant = kLine;
  scheme.tertiary = kTertiary;
  inkText(theme.textTheme);
  theme.scaffoldBackgroundColor = kContainer;
  theme.dividerColor = kLine;
  theme.dividerTheme.color = kLine;
  theme.hintColor = kHint;
  // Assigned as a whole, so nothing of the base's selection theme remains, unlike the themes below
  // that are changed field by field.
  theme.textSelectionTheme = {
      .cursorColor = kAccent,
      .selectionColor = Color::fromArgb(kSelectionAlpha, kAccent.red(), kAccent.green(), kAccent.blue()),
      .selectionHandleColor = kAccent};
  theme.progressIndicatorTheme.color = kAccent;
  theme.tabBarTheme.indicatorColor = kAccent;
  theme.tabBarTheme.labelColor = kInk;
  theme.tabBarTheme.unselectedLabelColor = kSecondaryInk;
  theme.filledButtonTheme.backgroundColor = kAccent;
  theme.filledButtonTheme.foregroundColor = kOnAccent;
  theme.filledButtonTheme.shape = BorderRadius::circular(kButtonRadius);
  // The plain buttons (the header's tabs among them) were tinted by the app's accent; here they take the greys.
  theme.elevatedButtonTheme.backgroundColor = kContainer;
  theme.elevatedButtonTheme.foregroundColor = kInk;
  theme.elevatedButtonTheme.shape = BorderRadius::circular(kButtonRadius);
  theme.outlinedButtonTheme.foregroundColor = kInk;
  theme.outlinedButtonTheme.outline = BoxBorder{.color = kLine, .width = 1};
  theme.outlinedButtonTheme.shape = BorderRadius::circular(kButtonRadius);
  theme.textButtonTheme.foregroundColor = kSecondaryInk;
  theme.inputDecorationTheme.fillColor = kWhite;
  // Starts from the base's body style to keep its font and size, then replaces only the colour.
  TextStyle hint = base.textTheme.bodyMedium;
  hint.color = kHint;
  theme.inputDecorationTheme.hintStyle = hint;
  return theme;
}

}  // namespace tessarel
