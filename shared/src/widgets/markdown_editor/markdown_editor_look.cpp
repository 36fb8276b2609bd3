/*
 * Turns a theme and a width into one `MarkdownEditorLook` value, and a font's size and line height
 * into whole pixels of spacing. Neither function touches a widget. The width decides only the
 * compact flag and the padding that follows from it; the rest does not change with it.
 */
#include "shared/src/widgets/markdown_editor/markdown_editor_look.h"

#include <algorithm>
#include <cmath>

#include "shared/src/theme/app_shape.h"

namespace tessarel {

MarkdownEditorLook markdownEditorLookFor(const ThemeData& theme, double width) {
  const ColorScheme& scheme = theme.colorScheme;
  MarkdownEditorLook look;
  look.compact = width < MarkdownEditorLook::kCompactBelowWidth;
  look.padding = look.compact ? EdgeInsets::symmetric(10, 8) : EdgeInsets::symmetric(16, 12);
  look.box = BoxDecoration{
      .color = scheme.isDark() ? scheme.surface : scheme.surfaceContainerLowest,
      .border = BoxBorder{.color = scheme.outline.withOpacity(0.5), .width = 1},
      .radius = AppShape::smBorder,
  };
  look.toolbar = dec(theme).solidSurface(scheme.surfaceContainerLow);
  look.activeButton = BoxDecoration{.color = scheme.primary.withOpacity(0.12), .radius = AppShape::xsBorder};
  look.inactiveButton = BoxDecoration{.color = kTransparent, .radius = AppShape::xsBorder};
  look.activeContent = scheme.primary;
  look.inactiveContent = scheme.onSurface.withOpacity(0.65);
  look.divider = scheme.outline.withOpacity(0.4);
  look.body = theme.textTheme.bodyMedium;
  const TextTheme& type = theme.textTheme;
  // Indexed by heading level minus one, so levels 4 to 6 share the smallest size.
  look.headingSizes = {type.headlineSmall.fontSize, type.titleLarge.fontSize, type.titleMedium.fontSize,
                       type.titleSmall.fontSize,    type.titleSmall.fontSize, type.titleSmall.fontSize};
  look.text = scheme.onSurface;
  look.cursor = scheme.primary;
  look.selection = scheme.primary.withOpacity(0.25);
  look.link = scheme.primary;
  look.codeBackground = scheme.surfaceContainerHighest;
  look.marker = scheme.onSurface.withOpacity(0.65);
  look.quoteBar = scheme.outline.withOpacity(0.5);
  look.mutedText = scheme.onSurface.withOpacity(0.55);
  look.onPrimary = scheme.onPrimary;
  return look;
}

LineSpacing lineSpacingFor(double fontSize, double naturalLineHeight) {
  // A 14 px font with a natural height of 18 should take 21, so 3 pixels are extra: 1 above, 2
  // below and 3 between wrapped lines. A font already taller than that gets 0, as a spacing cannot
  // be negative.
  const int extra =
      std::max(0, static_cast<int>(std::lround(MarkdownEditorLook::kLineHeight * fontSize - naturalLineHeight)));
  return {extra / 2, extra - extra / 2, extra};
}

}  // namespace tessarel
