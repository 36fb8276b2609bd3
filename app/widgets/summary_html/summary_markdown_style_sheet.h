#pragma once

#include "shared/src/widgets/markdown_view.h"

namespace tessarel {

struct ThemeData;

// The markdown style of a markdown summary: text in the theme's body-large at line height 1.6, strong at weight 600,
// headings of levels 1 to 3 in title-large, -medium and -small at weight 600 and line height 1.4, 12 after each
// block and lists indented by 20.
[[nodiscard]] MarkdownViewOptions summaryMarkdownStyleSheet(const ThemeData& theme);

}  // namespace tessarel
