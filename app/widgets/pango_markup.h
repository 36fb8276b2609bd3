#pragma once

#include <string>
#include <string_view>

#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {

// The markup builders of the application's labels: Pango markup, every outside text escaped.

// `markup` (already markup) in the style's size and weight and in `color`; sizes are logical pixels.
[[nodiscard]] std::string styledSpan(const std::string& markup, const TextStyle& style, Color color);
// `text` escaped, in the style's size and weight and in `color`.
[[nodiscard]] std::string styledText(const std::string& text, const TextStyle& style, Color color);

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
