#pragma once

#include <string>
#include <string_view>

#include "shared/src/theme/color.h"

namespace tessarel {

struct MarkdownMarkupStyle {
  // Opaque colours: the link texts and inline code's background.
  Color linkColor{0xFF1565C0};
  Color codeBackground{0xFFECEFF1};
};

// Markdown (CommonMark with strikethrough and tables) as Pango markup for a Gtk::Label: emphasis, strong, code,
// strikethrough, headings, lists, quotes and paragraphs keep their look; raw HTML is shown as text. Links are drawn
// as links but carry no address, so that a label never opens a page on its own. Every text is escaped.
[[nodiscard]] std::string markdownToPangoMarkup(std::string_view markdown, const MarkdownMarkupStyle& style = {});

}  // namespace tessarel
