/*
 * Describes the complete look as plain nested values: one small record per kind of component, all
 * held by value in ThemeData, so copying a theme copies every setting. The defaults are mostly
 * metrics; a builder has to supply most colours, shapes and text styles before the CSS generator
 * or a painter reads the result. Nothing here signals a change, so an edit such as the card margin
 * in buildThemeSheet must come before the CSS is generated. The accessors at the end return by
 * value and supply a fallback when an extension is absent.
 */
#pragma once

#include <optional>

#include "shared/src/theme/app_agent_ui_colors.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_elevations.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/app_style.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {

// Declared ahead of the component records because their default member values call all() and
// symmetric(). A braced list must follow the member order: left, top, right, bottom.
struct EdgeInsets {
  double left = 0, top = 0, right = 0, bottom = 0;

  [[nodiscard]] static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  [[nodiscard]] static constexpr EdgeInsets symmetric(double horizontal, double vertical) {
    // Horizontal comes first: symmetric(16, 12) gives 16 at the left and right, 12 at the top and
    // bottom.
    return {horizontal, vertical, horizontal, vertical};
  }
  // Compares the four doubles exactly, with no tolerance. ThemeData declares no equality of its
  // own, which is why the sheet cache compares the inputs of a theme instead.
  friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct IconThemeData {
  double size = 24;
  Color color;
};

struct AppBarThemeData {
  Color backgroundColor, foregroundColor, surfaceTintColor;
  double elevation = 0, scrolledUnderElevation = 0;
  IconThemeData iconTheme, actionsIconTheme;
  TextStyle titleTextStyle;
  bool darkStatusBarIcons = true;
};

struct TabBarThemeData {
  Color indicatorColor, dividerColor, labelColor, unselectedLabelColor;
  TextStyle labelStyle;
};

// Serves both the navigation bar and the rail. ThemeData keeps a separate record for each, so a
// change to one leaves the other as it was.
struct NavigationThemeData {
  Color backgroundColor, indicatorColor, selectedLabelColor, unselectedLabelColor, selectedIconColor,
      unselectedIconColor;
  double elevation = 0;
  BorderRadius indicatorShape = AppShape::pillBorder;
  TextStyle labelStyle;
};

struct DrawerThemeData {
  Color backgroundColor;
  double elevation = 8;
  BorderRadius shape;
};

struct CardThemeData {
  // The transparent initialiser belongs to surfaceTintColor alone; color and shadowColor keep
  // Color's own default until a builder sets them. The same reading applies to the later lists in
  // which one name has an initialiser.
  Color color, shadowColor, surfaceTintColor = kTransparent;
  double elevation = 1;
  // Stays at the builder's value while compactness is unknown; afterwards buildThemeSheet
  // overwrites it with 4 or 8.
  EdgeInsets margin = EdgeInsets::all(4);
  BorderRadius shape;
};

// Shared by dialogs, bottom sheets, popup menus and menus, each with its own copy in ThemeData;
// the dropdown's record embeds one more for its menu.
struct SurfaceThemeData {
  Color backgroundColor, surfaceTintColor = kTransparent;
  double elevation = 0;
  BorderRadius shape;
  TextStyle textStyle;
};

struct TooltipThemeData {
  EdgeInsets padding = EdgeInsets::symmetric(8, 4);
  BoxDecoration decoration;
  TextStyle textStyle;
  // Times are whole milliseconds, unlike the lengths, which are doubles: half a second of waiting,
  // then two seconds on show.
  int waitDurationMs = 500;
  int showDurationMs = 2000;
};

struct SnackBarThemeData {
  Color backgroundColor, actionTextColor;
  TextStyle contentTextStyle;
  double elevation = 6;
  BorderRadius shape;
  double inset = 12;
};

// The radius sits outside the optional line, so a field whose border draws no line still has
// corners to round its fill with.
struct InputBorderData {
  BorderRadius radius;
  // None: no line is drawn.
  std::optional<BoxBorder> line;
};

struct InputDecorationThemeData {
  Color fillColor;
  EdgeInsets contentPadding = EdgeInsets::symmetric(16, 12);
  TextStyle labelStyle, floatingLabelStyle, hintStyle, errorStyle;
  // One border per state, and no state falls back to another here, so a builder has to set all
  // five. One left out has no line.
  InputBorderData enabledBorder, focusedBorder, errorBorder, focusedErrorBorder, disabledBorder;
};

struct DropdownMenuThemeData {
  TextStyle textStyle;
  SurfaceThemeData menu;
  Color fieldFillColor;
  InputBorderData fieldBorder;
};

struct TextSelectionThemeData {
  Color cursorColor, selectionColor, selectionHandleColor;
};

// Five kinds of button share this shape. Left at its defaults, a button has a transparent
// background, no elevation and no outline, so the kinds differ just by what the builder sets.
struct ButtonThemeData {
  Color backgroundColor = kTransparent;
  Color foregroundColor;
  double elevation = 0;
  BorderRadius shape;
  EdgeInsets padding;
  std::optional<BoxBorder> outline;
  TextStyle textStyle;
};

struct ToggleThemeData {
  Color selectedThumb, thumb, selectedTrack, track, selectedTrackOutline, trackOutline;
};

struct CheckboxThemeData {
  Color selectedFill, fill = kTransparent, checkColor;
  BorderRadius shape = AppShape::xsBorder;
  // Not optional, unlike the chip's side: a checkbox record carries a border in every case.
  BoxBorder side;
};

struct SliderThemeData {
  Color activeTrackColor, inactiveTrackColor, thumbColor, overlayColor, valueIndicatorColor;
  TextStyle valueIndicatorTextStyle;
};

struct ProgressIndicatorThemeData {
  Color color, trackColor, refreshBackgroundColor;
  double linearMinHeight = 4;
};

struct ChipThemeData {
  Color backgroundColor, disabledColor, selectedColor;
  EdgeInsets padding = EdgeInsets::symmetric(8, 4);
  BorderRadius shape;
  std::optional<BoxBorder> side;
  TextStyle labelStyle, secondaryLabelStyle;
  double elevation = 0, pressElevation = 1;
  IconThemeData iconTheme;
};

struct BadgeThemeData {
  Color backgroundColor, textColor;
  TextStyle textStyle;
  double smallSize = 6, largeSize = 16;
  EdgeInsets padding = EdgeInsets::symmetric(4, 0);
};

struct DividerThemeData {
  Color color;
  double thickness = 1;
  double space = 0;
};

struct ListTileThemeData {
  BorderRadius shape;
  Color selectedColor, iconColor, textColor, tileColor = kTransparent, selectedTileColor;
  TextStyle titleTextStyle, subtitleTextStyle, leadingAndTrailingTextStyle;
  EdgeInsets contentPadding = EdgeInsets::symmetric(16, 0);
  double horizontalTitleGap = 12, minVerticalPadding = 8;
};

struct DataTableThemeData {
  BoxDecoration decoration;
  Color selectedRowColor, headingRowColor;
  TextStyle dataTextStyle, headingTextStyle;
  // The heading row has one fixed height, while data rows range from 48 to 64; keep the minimum at
  // or below the maximum.
  double headingRowHeight = 56, horizontalMargin = 16, columnSpacing = 24, dividerThickness = 1,
         checkboxHorizontalMargin = 12, dataRowMinHeight = 48, dataRowMaxHeight = 64;
};

struct ScrollbarThemeData {
  // The radius of 4 is half the hovered thickness of 8, which gives the widened thumb fully round
  // ends. Change the two together.
  double thickness = 4, hoverThickness = 8, radius = 4;
  Color thumbColor, activeThumbColor, trackColor, trackBorderColor = kTransparent;
  double crossAxisMargin = 2, mainAxisMargin = 4;
};

// The whole look of the system for one brightness: scheme, text styles, theme-wide colours, the
// component settings and the theme extensions. A plain value; nothing in it needs a display.
struct ThemeData {
  // Stored apart from colorScheme, so whoever builds or edits a theme must keep the two in
  // agreement.
  Brightness brightness = Brightness::light;
  AppStyle style = kDefaultAppStyle;
  ColorScheme colorScheme;
  TextTheme textTheme, primaryTextTheme;

  Color scaffoldBackgroundColor, canvasColor, shadowColor, dividerColor, hintColor;
  Color focusColor, hoverColor, splashColor, highlightColor;
  IconThemeData iconTheme, primaryIconTheme;

  AppBarThemeData appBarTheme;
  TabBarThemeData tabBarTheme;
  NavigationThemeData navigationBarTheme, navigationRailTheme;
  DrawerThemeData drawerTheme;
  CardThemeData cardTheme;
  SurfaceThemeData dialogTheme, bottomSheetTheme, popupMenuTheme, menuTheme;
  DropdownMenuThemeData dropdownMenuTheme;
  TooltipThemeData tooltipTheme;
  SnackBarThemeData snackBarTheme;
  InputDecorationThemeData inputDecorationTheme;
  TextSelectionThemeData textSelectionTheme;
  ButtonThemeData elevatedButtonTheme, filledButtonTheme, outlinedButtonTheme, textButtonTheme,
      floatingActionButtonTheme;
  ToggleThemeData switchTheme;
  CheckboxThemeData checkboxTheme;
  Color radioSelectedFill, radioFill;
  SliderThemeData sliderTheme;
  ProgressIndicatorThemeData progressIndicatorTheme;
  ChipThemeData chipTheme;
  BadgeThemeData badgeTheme;
  DividerThemeData dividerTheme;
  ListTileThemeData listTileTheme;
  DataTableThemeData dataTableTheme;
  ScrollbarThemeData scrollbarTheme;

  // The theme extensions; a theme built elsewhere may carry none of them.
  std::optional<AppShapes> shapes;
  // Like shapes, this has no accessor below, so a reader must test the optional itself before
  // using it.
  std::optional<AppElevations> elevations;
  std::optional<AppAgentUiColorsExtension> agentUiColorsExtension;
  std::optional<AppSemanticColorsExtension> semanticColorsExtension;
  std::optional<AppDecorations> decorations;
};

// The accessors through which views read the extensions of their theme.
// Without the extension: the light palette, even under a dark theme.
[[nodiscard]] AppSemanticColors semanticColors(const ThemeData& theme);
// Without the extension: built anew from the theme's scheme.
[[nodiscard]] AppAgentUiColors agentUiColors(const ThemeData& theme);
// Without the extension: cupertino decorations of the theme's scheme and its brightness.
[[nodiscard]] AppDecorations dec(const ThemeData& theme);

}  // namespace tessarel
