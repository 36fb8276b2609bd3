#pragma once

#include <array>
#include <optional>
#include <string>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The sizes and colours of the rich Markdown editor for one theme and width, decided without a window.
struct MarkdownEditorLook {
  static constexpr double kCompactBelowWidth = 600;
  static constexpr double kToolbarGap = 4;
  static constexpr double kToolbarHeight = 36;
  static constexpr double kToolbarEndPadding = 2;
  static constexpr double kButtonSize = 30;
  static constexpr double kLabelButtonWidth = 32;
  static constexpr double kIconSize = 16;
  static constexpr double kLabelSize = 11;
  // Around an icon and text shown together in one button, and half of it between them.
  static constexpr double kLabelGap = 6;
  static constexpr double kDividerWidth = 1;
  static constexpr double kDividerHeight = 20;
  static constexpr double kDividerMargin = 4;
  static constexpr double kLineHeight = 1.5;
  // How far each level of nesting and a list item's marker move the text in.
  static constexpr double kIndentStep = 24;

  bool compact = false;
  EdgeInsets padding;            // inside the box: 16 and 12, or 10 and 8 when compact
  BoxDecoration box;             // 1 px outline at 0.5, radius 8, the lowest surface container (surface when dark)
  BoxDecoration toolbar;         // the shared solid surface in the low surface container
  BoxDecoration activeButton;    // primary at 0.12, radius 4
  BoxDecoration inactiveButton;  // transparent, radius 4
  Color activeContent;           // primary
  Color inactiveContent;         // on-surface at 0.65
  Color divider;                 // outline at 0.4
  TextStyle body;                // the theme's body medium
  std::array<double, 6> headingSizes{};  // headline small, title large, title medium, then title small
  Color text, cursor, selection, link, codeBackground, marker, quoteBar, mutedText, onPrimary;

  friend bool operator==(const MarkdownEditorLook&, const MarkdownEditorLook&) = default;
};

[[nodiscard]] MarkdownEditorLook markdownEditorLookFor(const ThemeData& theme, double width);

// The pixels above and below each line (and between its wrapped lines) that make a line `kLineHeight` times the
// font size, given the font's own line height: the extra leading split evenly, the odd pixel below.
struct LineSpacing {
  int above = 0;
  int below = 0;
  int insideWrap = 0;
  friend bool operator==(const LineSpacing&, const LineSpacing&) = default;
};
[[nodiscard]] LineSpacing lineSpacingFor(double fontSize, double naturalLineHeight);

}  // namespace tessarel
