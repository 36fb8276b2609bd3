/*
 * Derives the options of a markdown view from the theme in one pass, giving the body size outright
 * and the headings as multiples of it.
 */
#include "app/widgets/summary_html/summary_markdown_style_sheet.h"

#include "shared/src/theme/theme_data.h"

namespace tessarel {

MarkdownViewOptions summaryMarkdownStyleSheet(const ThemeData& theme) {
  const TextTheme& text = theme.textTheme;
  const double body = text.bodyLarge.fontSize;
  MarkdownViewOptions options;
  options.selectable = true;
  options.body = {.fontSize = body, .color = text.bodyLarge.color};
  options.strong = {.fontSize = body, .fontWeight = 600};
  options.emphasis = {.fontSize = body};
  options.bullet = {.fontSize = body};
  // With a body of 16, a title of 20 gives a scale of 1.25; the division needs a body size above
  // 0.
  options.headingScale[0] = text.titleLarge.fontSize / body;
  options.headingScale[1] = text.titleMedium.fontSize / body;
  options.headingScale[2] = text.titleSmall.fontSize / body;
  options.headingWeight = 600;
  options.headingLineHeight = 1.4;
  options.lineHeight = 1.6;
  options.blockSpacing = 12;
  options.indent = 20;
  return options;
}

}  // namespace tessarel
